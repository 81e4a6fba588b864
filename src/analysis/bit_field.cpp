// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bit_field.h"

namespace tovrin {

uint64_t PositionsToReading(ByteOrder order, uint64_t positions) {
    // Reversing the bytes and keeping the bits within each is what the Motorola reading does.
    return order == ByteOrder::Intel ? positions : __builtin_bswap64(positions);
}

uint64_t BitField::PositionMask() const { return PositionsToReading(order, Mask()); }

uint32_t BitField::DbcStartBit() const {
    return order == ByteOrder::Intel ? low : ReadingIndex(order, low + length - 1u);
}

std::optional<BitField> FieldOfDbc(uint32_t startBit, uint32_t length, ByteOrder order) {
    if (length < 1 || length > 64 || startBit > 63) return std::nullopt;
    const uint32_t top = ReadingIndex(order, startBit);
    const uint32_t low = order == ByteOrder::Intel ? startBit : top + 1 - length;
    if (order == ByteOrder::Intel ? startBit + length > 64 : top + 1 < length) return std::nullopt;
    return BitField{order, static_cast<uint8_t>(low), static_cast<uint8_t>(length)};
}

}  // namespace tovrin
