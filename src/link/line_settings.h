// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

namespace tovrin {

struct LineSettings {
    unsigned baud = 115200;
    char parity = 'N';  // N, E, O, M (mark) or S (space), either case
    int dataBits = 8;   // 5..8
    int stopBits = 1;   // 1 or 2
};

// Which step failed, named as the error box names it, and what the box says about it.
struct LineSettingsFailure {
    std::string operation;
    std::string text;
};

// Puts the terminal in raw mode (8N1, no echo, no line editing, no flow control, no
// translation) at the rate it has, then sets the given rate and framing. When those are
// refused the line stays raw at its rate, and the failure names that rate.
std::optional<LineSettingsFailure> ApplyLineSettings(int fd, const LineSettings& settings);

}  // namespace tovrin
