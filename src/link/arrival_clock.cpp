// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/arrival_clock.h"

#include <chrono>

namespace tovrin {

// Reads the wall clock, so a change of the system time moves later stamps with it.
int64_t SystemEpochMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace tovrin
