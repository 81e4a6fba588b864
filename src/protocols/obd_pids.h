// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovrin {

// A mode 01/02 parameter: how many data bytes it has and how they turn into a value.
struct ObdPid {
    uint8_t pid = 0;
    std::string_view name;
    uint8_t bytes = 0;
    std::string_view unit;
    double (*value)(std::span<const uint8_t> data) = nullptr;  // none: not a number
    int decimals = 0;                                          // the most a value needs, given its resolution
};

// The parameters this decoder knows: those with a formula, the supported-PID bitmaps
// (00, 20, 40 ... E0) and the monitor status (01).
std::optional<ObdPid> FindObdPid(uint8_t pid);
bool IsSupportedPidBitmap(uint8_t pid);
// The PIDs a bitmap of PID `base` says are supported, base+1 first.
std::string SupportedPidsText(uint8_t base, std::span<const uint8_t> bitmap);

// The value as a summary shows it: at most `decimals` digits after the point, no
// trailing zeros.
std::string NumberText(double value, int decimals);

}  // namespace tovrin
