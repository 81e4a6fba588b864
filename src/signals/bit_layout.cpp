// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/bit_layout.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tovrin {
namespace {

constexpr uint32_t kWordBits = 64;

uint64_t Swap(uint64_t word) { return __builtin_bswap64(word); }

// A shift by 64 is undefined, so a full-width mask is made directly; length 12 gives 0xFFF.
uint64_t LowMask(uint32_t length) { return length == kWordBits ? ~uint64_t{0} : (uint64_t{1} << length) - 1; }

// Bit index in the big-endian reading of the bit at position p (byte 0 is most significant).
uint32_t BigWordIndex(uint32_t position) { return (7 - position / 8) * 8 + position % 8; }

}  // namespace

std::optional<BitLayout> BitLayout::Make(uint32_t startBit, uint32_t length, ByteOrder order) {
    if (length < 1 || length > kWordBits || startBit >= kWordBits) return std::nullopt;
    // Intel: the shift is the start bit. Start 4 with length 12 ends at bit 16 and needs 2 bytes,
    // while start 60 with length 8 ends at 68 and is refused.
    if (order == ByteOrder::Intel) {
        const uint32_t end = startBit + length;  // one past the most significant bit
        if (end > kWordBits) return std::nullopt;
        return BitLayout(order, static_cast<uint8_t>(startBit), LowMask(length), static_cast<uint8_t>((end + 7) / 8));
    }
    // Motorola: start bit 7 is bit 63 of the big-endian reading; with length 16 the bottom is bit
    // 48, in byte 1, so 2 bytes are needed.
    const uint32_t top = BigWordIndex(startBit);
    // The signal would run below bit 0 of the big-endian reading, that is, past byte 7.
    if (top + 1 < length) return std::nullopt;
    const uint32_t bottom = top + 1 - length;
    const uint32_t lastByte = 7 - bottom / 8;
    return BitLayout(order, static_cast<uint8_t>(bottom), LowMask(length), static_cast<uint8_t>(lastByte + 1));
}

void BitLayout::Insert(uint64_t raw, uint64_t& littleWord) const {
    const bool motorola = m_order == ByteOrder::Motorola;
    // Motorola edits the big-endian reading and swaps back; bits of raw above the mask are
    // dropped.
    uint64_t word = motorola ? Swap(littleWord) : littleWord;
    word = (word & ~(m_mask << m_shift)) | ((raw & m_mask) << m_shift);
    littleWord = motorola ? Swap(word) : word;
}

FrameWords FrameWords::Read(const uint8_t* data, size_t length) {
    uint8_t bytes[8] = {};
    if (length > 0) std::memcpy(bytes, data, std::min<size_t>(length, 8));  // a frame without data may have no buffer
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    // On a big-endian host memcpy yields the big-endian reading, so it is swapped to keep word
    // little-endian.
    if constexpr (std::endian::native == std::endian::big) word = Swap(word);
    return {word, Swap(word)};
}

void WriteLittleWord(uint64_t littleWord, uint8_t* data, size_t length) {
    // Byte i takes bits 8i to 8i+7, so the output does not depend on the host's byte order.
    for (size_t i = 0; i < std::min<size_t>(length, 8); ++i) data[i] = static_cast<uint8_t>(littleWord >> (8 * i));
}

}  // namespace tovrin
