// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>

#include "frame/can_frame.h"

namespace tovrin::cli {

// One line of what is piped to "send -", without its line end: a frame as the
// command line writes it ("123#1122"), or a candump log line ("(1700000000.000000)
// can0 123#1122", a direction T or R after it allowed) whose time and interface are
// left aside. Blank lines give nothing. Throws UsageError for anything else.
std::optional<CanFrame> ParseFrameLine(std::string_view line);

}  // namespace tovrin::cli
