// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/play_progress.h"

#include <unistd.h>

namespace tovrin::cli {
namespace {
constexpr auto REDRAW_PERIOD = std::chrono::milliseconds(200);
}

// Whether the line is drawn at all is decided once, here.
PlayProgress::PlayProgress(uint64_t frames) : m_shown(isatty(STDERR_FILENO) == 1), m_frames(frames) {}

void PlayProgress::Show(uint64_t sent, uint64_t loop, Clock::time_point start) {
    const Clock::time_point now = Clock::now();
    // m_drawn starts at the clock's epoch, so the first call draws at once; any call within 200 ms
    // of the last drawing returns without drawing.
    if (!m_shown || now - m_drawn < REDRAW_PERIOD) return;
    m_drawn = now;
    const double seconds = std::chrono::duration<double>(now - start).count();
    const auto count = static_cast<unsigned long long>(sent);
    // \r writes each redraw over the same line and \033[K clears what a longer earlier text left
    // behind. With 0 frames (looping) the loop is shown instead, counted from 1.
    if (m_frames)
        std::fprintf(stderr, "\r%llu of %llu frames sent, %.1f s\033[K", count,
                     static_cast<unsigned long long>(m_frames), seconds);
    else
        std::fprintf(stderr, "\r%llu frames sent, loop %llu, %.1f s\033[K", count,
                     static_cast<unsigned long long>(loop + 1), seconds);
    std::fflush(stderr);
}

void PlayProgress::Clear() {
    // Nothing is erased when no line was ever drawn, which m_drawn still at its default shows.
    if (m_shown && m_drawn != Clock::time_point{}) std::fputs("\r\033[K", stderr);
}

}  // namespace tovrin::cli
