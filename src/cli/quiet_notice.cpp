// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/quiet_notice.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;

constexpr auto QUIET_LIMIT = 3s;

}  // namespace

QuietNotice::QuietNotice(const std::string& where, Clock::time_point start)
    : m_text("tovrin-cli: no frame for " + std::to_string(QUIET_LIMIT.count()) + " s; still listening on " + where +
             " (is the converter started? Ctrl+C ends)"),
      m_terminal(isatty(STDERR_FILENO) == 1),
      m_lastFrame(start) {}

void QuietNotice::Observe(uint64_t frames, Clock::time_point now) {
    // A change in the count restarts the quiet stretch and clears m_said, so the next stretch can
    // be told again.
    if (frames != m_frames) {
        m_frames = frames;
        m_lastFrame = now;
        m_said = false;
    } else if (m_terminal && !m_said && now - m_lastFrame >= QUIET_LIMIT) {
        std::fprintf(stderr, "%s\n", m_text.c_str());
        m_said = true;
    }
}

}  // namespace tovrin::cli
