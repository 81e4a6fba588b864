// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

#include "signals/bit_layout.h"

namespace tovrin {

// Where the bit at position p lies in the reading of an order; the mapping is its own
// inverse.
constexpr uint32_t ReadingIndex(ByteOrder order, uint32_t position) {
    return order == ByteOrder::Intel ? position : (7 - position / 8) * 8 + position % 8;
}

// A run of bits in one reading of a frame's 8 data bytes: the little-endian reading for
// Intel, the big-endian one for Motorola. In its reading a field of either order is
// contiguous, its least significant bit at `low`, which is how discovery walks it.
struct BitField {
    ByteOrder order = ByteOrder::Intel;
    uint8_t low = 0;     // index in the reading of the least significant bit
    uint8_t length = 1;  // 1-64, low + length <= 64

    uint64_t Mask() const { return length >= 64 ? ~uint64_t{0} : ((uint64_t{1} << length) - 1) << low; }
    uint64_t Extract(const FrameWords& words) const {
        return ((order == ByteOrder::Motorola ? words.big : words.little) & Mask()) >> low;
    }
    // The bits it takes as positions p (bit p % 8 of byte p / 8), one bit each.
    uint64_t PositionMask() const;
    // Whether its bits lie in one byte, where both orders name the same bits.
    bool InOneByte() const { return low / 8 == (low + length - 1) / 8; }
    // The start bit a DBC file gives it: the least significant bit's position for
    // Intel, the most significant one's for Motorola.
    uint32_t DbcStartBit() const;
    // The same bits named in the other reading; only for a field in one byte.
    BitField InOrder(ByteOrder other) const {
        return {other, static_cast<uint8_t>(ReadingIndex(other, ReadingIndex(order, low))), length};
    }

    bool operator==(const BitField&) const = default;
};

// How far the field of `width` bits from bit `low` of a reading moved between two
// frames, the short way round its range.
inline uint64_t StepDistance(uint64_t before, uint64_t after, int low, int width) {
    const uint64_t mask = width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    const uint64_t up = ((after >> low) - (before >> low)) & mask;
    const uint64_t down = (~up + 1) & mask;
    return up < down ? up : down;
}

// The field a DBC start bit, length and order describe; none when it leaves the 8 bytes.
std::optional<BitField> FieldOfDbc(uint32_t startBit, uint32_t length, ByteOrder order);

// Positions to a reading's bits and back: a 64-bit mask reordered.
uint64_t PositionsToReading(ByteOrder order, uint64_t positions);

}  // namespace tovrin
