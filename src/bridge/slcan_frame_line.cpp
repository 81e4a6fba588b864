// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/slcan_frame_line.h"

#include <algorithm>

#include "bridge/hex_text.h"
#include "frame/frame_event.h"

namespace tovrin::bridge {
namespace {

// Classic CAN carries at most 8 data bytes.
constexpr uint8_t CLASSIC_DATA_MAX = 8;

}  // namespace

std::string SlcanFrameLine(const CanFrame& frame, std::optional<int> stampMillis) {
    std::string line;
    // The letter encodes both the frame type and the identifier format, the same letters
    // ParseSlcanCommand accepts.
    line += frame.remote() ? (frame.extended() ? 'R' : 'r') : (frame.extended() ? 'T' : 't');
    // 8 identifier digits for an extended frame, 3 for a standard one.
    AppendHex(line, BusIdentifier(frame), frame.extended() ? 8 : 3);
    // An announced length of 12 is written as 8.
    const uint8_t length = std::min(frame.length, CLASSIC_DATA_MAX);
    line += static_cast<char>('0' + length);
    if (!frame.remote())
        for (uint8_t i = 0; i < length; ++i) AppendHex(line, i < frame.carried ? frame.data[i] : 0, 2);
    // The time stamp takes four hex digits after the data.
    if (stampMillis) AppendHex(line, static_cast<uint32_t>(*stampMillis), 4);
    line += '\r';
    return line;
}

}  // namespace tovrin::bridge
