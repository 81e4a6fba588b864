// SPDX-License-Identifier: GPL-3.0-or-later
// Lock files are written by any serial program on the machine: whatever one holds,
// reading it gives a positive PID or nothing, and a PID read is written back the same.
#include <cstdint>
#include <string_view>

#include "link/port_lock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto pid = tovrin::ParseLockFile(text)) {
        if (*pid <= 0 || tovrin::ParseLockFile(tovrin::LockFileText(*pid)) != pid) __builtin_trap();
    }
    return 0;
}
