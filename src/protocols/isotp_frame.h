// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "frame/can_frame.h"
#include "protocols/isotp_endpoint.h"

namespace tovrin {

enum class IsoTpFrameKind : uint8_t { Single, First, Consecutive, FlowControl };

inline constexpr uint8_t FLOW_CONTINUE = 0;
inline constexpr uint8_t FLOW_WAIT = 1;
inline constexpr uint8_t FLOW_OVERFLOW = 2;

// What the control information at the start of a frame's data says, read after any
// address byte.
struct IsoTpFrame {
    IsoTpFrameKind kind = IsoTpFrameKind::Single;
    uint32_t length = 0;     // single and first frames: the message's length
    uint8_t sequence = 0;    // consecutive frames: 0..15
    uint8_t flowStatus = 0;  // flow control: FLOW_* (3..15 reserved)
    uint8_t blockSize = 0;   // flow control: frames before the next one, 0 = all
    uint8_t stMin = 0;       // flow control: the gap as sent
    // The message bytes the frame carries: a single frame's exactly, the others' up to
    // the frame's end (padding included; the message length tells where it stops).
    std::span<const uint8_t> payload;
};

// The frame's reading, or what is wrong with it.
struct IsoTpRead {
    std::optional<IsoTpFrame> frame;
    const char* fault = nullptr;  // set when there is no frame
};
// `bytes` are the data after any address byte. Lengths in the escape forms: a first
// frame "10 00" + 4 bytes of length, a single frame "00 LL" in a frame over 8 bytes.
IsoTpRead ReadIsoTpFrame(std::span<const uint8_t> bytes);

// The gap a flow control's STmin asks for: 0..127 ms, F1..F9 as 100..900 µs, and the
// reserved values as the longest, 127 ms.
uint32_t StMinMicros(uint8_t stMin);

// The frames a sender puts on the bus, at 8 bytes with `padding` or just as long as
// their contents without it.
struct IsoTpFrameMaker {
    IsoTpEndpoint from;
    std::optional<uint8_t> padding;

    // Bytes a frame of each kind carries.
    size_t SingleRoom() const { return from.address ? 6 : 7; }
    size_t FirstRoom(size_t length) const;
    size_t ConsecutiveRoom() const { return from.address ? 6 : 7; }

    CanFrame Single(std::span<const uint8_t> message) const;
    // The first bytes of the message that fit; above 4095 bytes in the escape form.
    CanFrame First(std::span<const uint8_t> message) const;
    CanFrame Consecutive(uint8_t sequence, std::span<const uint8_t> part) const;
    CanFrame FlowControl(uint8_t status, uint8_t blockSize, uint8_t stMin) const;

private:
    CanFrame Frame(std::span<const uint8_t> pci, std::span<const uint8_t> part) const;
};

}  // namespace tovrin
