// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "link/packet.h"

namespace tovrin::cli {

// The words --type and --mode take, by selector position.
inline constexpr std::array<std::string_view, 2> FRAME_TYPE_NAMES{"std", "ext"};
inline constexpr std::array<std::string_view, 4> WORK_MODE_NAMES{"normal", "loopback", "silent", "loopback-silent"};

// The values of the CAN options, as positions of the window's selectors. Each throws
// UsageError for a text it does not know.
int FrameTypeEntryOf(std::string_view text);        // --type std|ext
int WorkModeEntryOf(std::string_view text);         // --mode normal|loopback|silent|loopback-silent
int StandardBitRateEntryOf(std::string_view text);  // --bitrate 1Mbps … 5kbps, case ignored
// --custom BS1:BS2:PRESCALER in time quanta (1..16, 1..8) and 1..1024.
CustomTiming CustomTimingOf(std::string_view text);
// A bus's bit rate in bit/s, 1000 to 12000000: "500000", "500k", "500kbps", "83.333k",
// "1M", "1Mbps" (case ignored). `option` names it in the UsageError.
uint32_t BitRateOf(std::string_view text, std::string_view option);

}  // namespace tovrin::cli
