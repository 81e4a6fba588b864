// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "frame/can_frame.h"

namespace tovrin {

// A classic frame as the bus carries it: the CRC its content gives, the stuff bits
// that content needs, and every bit from start of frame through the 3-bit
// intermission. A remote frame sends its DLC but no data; a data frame sends at most
// 8 bytes, a byte it does not carry as 0.
struct WireLength {
    uint16_t crc = 0;
    int stuffBits = 0;
    int totalBits = 0;
};

WireLength MeasureOnWire(const CanFrame& frame);

}  // namespace tovrin
