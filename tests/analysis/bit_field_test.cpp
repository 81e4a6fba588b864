// SPDX-License-Identifier: GPL-3.0-or-later
// Fields in the readings discovery walks, against the layout the DBC decoder uses.
#include <gtest/gtest.h>

#include <random>

#include "analysis/bit_field.h"

namespace tovrin {
namespace {

FrameWords WordsOf(uint64_t little) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(little >> (8 * i));
    return FrameWords::Read(bytes, 8);
}

// Every start bit, length and order a DBC can give: the field reads the bits the
// decoder reads and names the same start bit.
TEST(BitField, ReadsWhatTheDecoderReadsForEveryPlacement) {
    std::mt19937_64 random(5);
    for (const ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola})
        for (uint32_t start = 0; start < 64; ++start)
            for (uint32_t length = 1; length <= 64; ++length) {
                const auto layout = BitLayout::Make(start, length, order);
                const auto field = FieldOfDbc(start, length, order);
                ASSERT_EQ(layout.has_value(), field.has_value()) << start << "|" << length;
                if (!field) continue;
                EXPECT_EQ(field->DbcStartBit(), start);
                const FrameWords words = WordsOf(random());
                ASSERT_EQ(field->Extract(words), layout->Extract(words.little, words.big)) << start << "|" << length;
                // Its positions are the bits that carry it.
                uint64_t only = 0;
                for (int p = 0; p < 64; ++p) {
                    const FrameWords single = WordsOf(uint64_t{1} << p);
                    if (layout->Extract(single.little, single.big)) only |= uint64_t{1} << p;
                }
                EXPECT_EQ(field->PositionMask(), only) << start << "|" << length;
            }
}

TEST(BitField, ABytesFieldNamedInTheOtherOrderKeepsItsBits) {
    const BitField intel{ByteOrder::Intel, 18, 4};  // byte 2, bits 2-5
    const BitField motorola = intel.InOrder(ByteOrder::Motorola);
    EXPECT_EQ(motorola.PositionMask(), intel.PositionMask());
    EXPECT_EQ(motorola.DbcStartBit(), 21u);
    EXPECT_EQ(motorola.InOrder(ByteOrder::Intel), intel);
}

}  // namespace
}  // namespace tovrin
