// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tovrin {

enum class ByteOrder : uint8_t { Intel, Motorola };

// Where a signal's bits lie in up to 8 data bytes. Bit position p is bit p % 8 of byte
// p / 8. Intel signals start at their least significant bit and count upwards; Motorola
// signals start at their most significant bit and walk down a byte, then on to bit 7 of
// the next byte. Either way the bits are contiguous in one 64-bit reading of the bytes
// (little-endian for Intel, big-endian for Motorola), so a signal is a shift and a mask.
class BitLayout {
public:
    // None when the bits would leave the 8 bytes or the length is not 1-64.
    static std::optional<BitLayout> Make(uint32_t startBit, uint32_t length, ByteOrder order);

    uint64_t Extract(uint64_t littleWord, uint64_t bigWord) const {
        return ((m_order == ByteOrder::Motorola ? bigWord : littleWord) >> m_shift) & m_mask;
    }
    // Writes the low bits of `raw` into the little-endian reading of the bytes.
    void Insert(uint64_t raw, uint64_t& littleWord) const;

    uint8_t BytesNeeded() const { return m_bytesNeeded; }
    uint64_t Mask() const { return m_mask; }

private:
    BitLayout(ByteOrder order, uint8_t shift, uint64_t mask, uint8_t bytesNeeded)
        : m_order(order), m_shift(shift), m_bytesNeeded(bytesNeeded), m_mask(mask) {}

    ByteOrder m_order;
    uint8_t m_shift;
    uint8_t m_bytesNeeded;  // the signal is in a frame only if it carries this many bytes
    uint64_t m_mask;
};

// The two readings of a frame's first 8 bytes (missing bytes read as 0).
struct FrameWords {
    uint64_t little = 0;
    uint64_t big = 0;

    static FrameWords Read(const uint8_t* data, size_t length);
};

// The first `length` (at most 8) bytes of a little-endian reading.
void WriteLittleWord(uint64_t littleWord, uint8_t* data, size_t length);

}  // namespace tovrin
