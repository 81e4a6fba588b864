// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

namespace tovrin {

// What the replay window shows of the open log's replay.
struct ReplayProgress {
    bool running = false;  // started and neither finished nor stopped
    bool paused = false;
    bool stopped = false;  // by the user, or by the port going
    uint64_t sent = 0;
    uint64_t total = 0;
};

}  // namespace tovrin
