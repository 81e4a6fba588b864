// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "frame/can_frame.h"

namespace tovrin::bridge {

// A received frame as the client reads it: "t1232AABB\r", "T1FFFFFFF0\r",
// "r1230\r", "R123456784\r"; upper-case hex, with four hex digits of milliseconds
// (0000..EA5F) after the data when time stamps are on. A length the packet announced
// above 8 is sent as 8: classic CAN carries no more.
std::string SlcanFrameLine(const CanFrame& frame, std::optional<int> stampMillis);

}  // namespace tovrin::bridge
