// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/bit_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tovrin {
namespace {

// The bit positions a signal covers, most significant first, walked one bit at a time
// as the format describes them: Intel counts up from its least significant bit;
// Motorola counts down inside a byte and from bit 0 moves to bit 7 of the next byte.
std::vector<uint32_t> PositionsMostSignificantFirst(uint32_t start, uint32_t length, ByteOrder order) {
    // Checks BitLayout, which places a signal with a given start bit, length and byte order inside
    // an 8-byte frame, against a slow reference that lists the signal's bit positions one by one.
    // For every start and length in both orders, Make must succeed exactly when all positions fall
    // below 64. Extract on the frame's little- and big-endian words must match the bit-by-bit
    // reading. Insert into the little-endian word must write the value and leave every other bit
    // as it was.
    std::vector<uint32_t> positions;
    if (order == ByteOrder::Intel) {
        // For Intel, start is the least significant bit, so positions run from start + length − 1
        // down to start.
        for (uint32_t i = length; i-- > 0;) positions.push_back(start + i);
    } else {
        uint32_t p = start;
        for (uint32_t i = 0; i < length; ++i) {
            positions.push_back(p);
            // Motorola example: start 9 and length 4 give 9, 8, 23, 22. From bit 8, the lowest bit
            // of byte 1, the walk jumps by 15 to bit 23, the highest bit of byte 2.
            p = p % 8 == 0 ? p + 15 : p - 1;
        }
    }
    return positions;
}

// Position p is bit p % 8 of byte p / 8, counted from the least significant bit.
bool BitAt(const uint8_t* bytes, uint32_t position) { return (bytes[position / 8] >> (position % 8)) & 1; }

uint64_t ReadBitByBit(const uint8_t* bytes, const std::vector<uint32_t>& positions) {
    uint64_t value = 0;
    // Shifting left before each bit puts the first listed position at the top, so the result reads
    // the signal most significant bit first.
    for (const uint32_t p : positions) value = (value << 1) | BitAt(bytes, p);
    return value;
}

TEST(BitLayout, AgreesWithABitByBitWalkForEveryPlacement) {
    std::mt19937_64 random(7);
    for (const ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
        for (uint32_t start = 0; start < 64; ++start) {
            for (uint32_t length = 1; length <= 64; ++length) {
                const std::vector<uint32_t> positions = PositionsMostSignificantFirst(start, length, order);
                uint32_t highest = 0;
                for (const uint32_t p : positions) highest = std::max(highest, p);
                // Motorola signals can run past byte 7 from a low start, e.g. start 56 and length
                // 2 give 56 then 71, and Make must refuse those.
                const bool fits = highest < 64;
                const std::optional<BitLayout> layout = BitLayout::Make(start, length, order);
                ASSERT_EQ(layout.has_value(), fits) << start << "|" << length;
                if (!layout) continue;
                EXPECT_EQ(layout->BytesNeeded(), highest / 8 + 1) << start << "|" << length;

                uint8_t bytes[8];
                for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
                const FrameWords words = FrameWords::Read(bytes, 8);
                ASSERT_EQ(layout->Extract(words.little, words.big), ReadBitByBit(bytes, positions))
                    << start << "|" << length;

                // Writing a value changes exactly the signal's bits.
                const uint64_t value = random() & layout->Mask();
                uint64_t little = words.little;
                layout->Insert(value, little);
                uint8_t written[8];
                WriteLittleWord(little, written, 8);
                ASSERT_EQ(ReadBitByBit(written, positions), value) << start << "|" << length;
                std::vector<bool> inSignal(64);
                for (const uint32_t p : positions) inSignal[p] = true;
                for (uint32_t p = 0; p < 64; ++p) {
                    if (!inSignal[p]) {
                        ASSERT_EQ(BitAt(written, p), BitAt(bytes, p)) << start << "|" << length << " bit " << p;
                    }
                }
            }
        }
    }
}

TEST(BitLayout, RefusesLengthsOutside1To64) {
    EXPECT_FALSE(BitLayout::Make(0, 0, ByteOrder::Intel));
    EXPECT_FALSE(BitLayout::Make(0, 65, ByteOrder::Intel));
    EXPECT_FALSE(BitLayout::Make(64, 1, ByteOrder::Motorola));
}

TEST(BitLayout, ReadsMissingBytesAsZero) {
    const uint8_t bytes[3] = {0x11, 0x22, 0x33};
    const FrameWords words = FrameWords::Read(bytes, 3);
    // Missing bytes read as zero. Byte 0 is the least significant byte of the little word and the
    // most significant byte of the big word.
    EXPECT_EQ(words.little, 0x332211u);
    EXPECT_EQ(words.big, 0x1122330000000000u);
}

}  // namespace
}  // namespace tovrin
