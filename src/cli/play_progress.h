// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace tovrin::cli {

// The line play keeps up to date on a terminal: frames sent so far, the loop, and the
// time since the start. Nothing when standard error is not a terminal, so scripts and
// their logs see only the summary.
class PlayProgress {
public:
    using Clock = std::chrono::steady_clock;

    // `frames`: the frames of the whole replay; 0 when it loops until stopped.
    explicit PlayProgress(uint64_t frames);
    // Redraws the line, at most a few times a second.
    void Show(uint64_t sent, uint64_t loop, Clock::time_point start);
    // Removes the line.
    void Clear();

private:
    bool m_shown;
    uint64_t m_frames;
    Clock::time_point m_drawn{};
};

}  // namespace tovrin::cli
