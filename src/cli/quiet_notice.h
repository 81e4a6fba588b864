// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace tovrin::cli {

// Tells a person at a terminal that the monitor still waits: once no frame has come
// for a few seconds, and once again after each later quiet stretch. Says nothing
// unless standard error is a terminal, so scripts see no such line.
class QuietNotice {
public:
    using Clock = std::chrono::steady_clock;

    // `where` names the port and its rate: "/dev/ttyUSB0 at 2000000 baud".
    QuietNotice(const std::string& where, Clock::time_point start);

    // Called now and then with the count of frames so far.
    void Observe(uint64_t frames, Clock::time_point now);

private:
    std::string m_text;
    bool m_terminal;
    uint64_t m_frames = 0;
    Clock::time_point m_lastFrame;
    bool m_said = false;
};

}  // namespace tovrin::cli
