// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frames made from any bytes for the protocol reassemblers: mostly on the identifiers
// they listen to, at times that run from bursts to gaps past every timeout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/frame_event.h"

namespace tovrin::fuzz {

// Each frame takes a byte choosing its identifier and the gap before it, a byte with
// its length (up to 15 bytes, as a received packet may announce) and the data.
inline std::vector<FrameEvent> FuzzedFrames(const uint8_t* data, size_t size) {
    static constexpr uint32_t IDS[] = {0x7DF,      0x7E0,      0x7E8,      0x7E9,      0x6F1,      0x612,
                                       0x18DA10F1, 0x18DAF110, 0x18DB33F1, 0x1CECFF00, 0x1CEBFF00, 0x1CEC0033,
                                       0x1CEB3300, 0x1CEC3300, 0x6A0,      0x6A8};
    std::vector<FrameEvent> frames;
    int64_t micros = 0;
    for (size_t at = 0; at + 2 <= size;) {
        const uint8_t choice = data[at], length = data[at + 1] & 0x0F;
        at += 2;
        const uint32_t gap = choice >> 4;
        micros += int64_t{gap} * gap * 10'000;  // 0 to 2.25 s
        FrameEvent event;
        event.epochMicros = micros;
        event.sent = data[at - 1] & 0x80;
        CanFrame& frame = event.frame;
        frame.id = IDS[choice & 0x0F];
        frame.format = frame.id > STANDARD_ID_MAX ? FrameFormat::Extended : FrameFormat::Standard;
        frame.type = (data[at - 1] & 0x40) ? FrameType::Remote : FrameType::Data;
        frame.length = length;
        frame.carried = frame.remote() ? 0 : static_cast<uint8_t>(std::min<size_t>(length, size - at));
        for (size_t i = 0; i < frame.carried; ++i) frame.data[i] = data[at + i];
        at += frame.carried;
        frames.push_back(event);
    }
    return frames;
}

}  // namespace tovrin::fuzz
