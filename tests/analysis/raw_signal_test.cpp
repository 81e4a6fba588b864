// SPDX-License-Identifier: GPL-3.0-or-later
// A raw signal picked out of an identifier's bits: decoded from frames, then promoted
// to a DBC signal that reads back the same.
#include <gtest/gtest.h>

#include "analysis/discovered_dbc.h"
#include "analysis/raw_signal.h"
#include "signals/dbc_reader.h"
#include "support/can_frames.h"

namespace tovrin {
namespace {

// Frames here are standard, and data frames unless a test asks for a remote one.
CanFrame Frame(uint32_t id, const Bytes& data, FrameType type = FrameType::Data) {
    return test::MakeFrame(id, FrameFormat::Standard, type, data);
}

TEST(RawSignal, DecodesBothOrdersSignedAndScaled) {
    const struct {
        uint32_t start, length;
        ByteOrder order;
        bool isSigned;
        double factor, offset;
        Bytes data;
        double expected;
    } cases[] = {
        {4, 12, ByteOrder::Intel, false, 0.5, -10, {0x30, 0x12}, 0x123 * 0.5 - 10},
        {7, 16, ByteOrder::Motorola, true, 0.1, 0, {0xFF, 0x38}, -20},
        {11, 12, ByteOrder::Motorola, false, 1, 0, {0x00, 0x0A, 0xBC}, 0xABC},
        {0, 1, ByteOrder::Intel, true, 1, 0, {0x01}, -1},
    };
    // The first case is Intel, start 4, length 12. Bytes 30 12 form the little word 0x1230;
    // shifting it right by 4 gives 0x123, and 0x123 * 0.5 - 10 = 135.5. The second is Motorola 16
    // bits from bit 7: FF 38 read big-endian is 0xFF38, which is -200 signed and -20 after a
    // factor of 0.1. The third takes byte 1's low nibble and then byte 2, giving 0xABC. The last
    // is a lone signed bit, where 1 reads as -1.
    for (const auto& c : cases) {
        const auto signal = RawSignal::Make(0x123, false, c.start, c.length, c.order, c.isSigned, c.factor, c.offset);
        ASSERT_TRUE(signal);
        // value_or(-999) turns a failed decode into a plain value mismatch instead of a crash.
        EXPECT_DOUBLE_EQ(signal->Decode(Frame(0x123, c.data)).value_or(-999), c.expected) << c.start;
    }
}

TEST(RawSignal, OnlyItsIdentifierAndFramesThatHoldIt) {
    const auto signal = RawSignal::Make(0x123, false, 8, 8, ByteOrder::Intel, false);
    ASSERT_TRUE(signal);
    // Decoding yields nothing for another identifier, for the same number in the extended format,
    // for a frame too short to hold bits 8-15, and for a remote frame.
    EXPECT_FALSE(signal->Decode(Frame(0x124, {1, 2})));
    EXPECT_FALSE(signal->Decode(test::MakeFrame(0x123, FrameFormat::Extended, FrameType::Data, {1, 2})));
    EXPECT_FALSE(signal->Decode(Frame(0x123, {1})));
    EXPECT_FALSE(signal->Decode(Frame(0x123, {}, FrameType::Remote)));
    EXPECT_EQ(signal->Decode(Frame(0x123, {1, 2})), 2);
    // Make refuses an Intel field starting at bit 60 with 8 bits, because it would need bits 60 to
    // 67 of a 64-bit frame.
    EXPECT_FALSE(RawSignal::Make(0x123, false, 60, 8, ByteOrder::Intel, false));
    // This only requires that the two Motorola fields are not both accepted. The second runs from
    // byte 7 into a ninth byte.
    EXPECT_FALSE(RawSignal::Make(0x123, false, 3, 8, ByteOrder::Motorola, false).has_value() &&
                 RawSignal::Make(0x123, false, 56, 9, ByteOrder::Motorola, false).has_value());
}

TEST(RawSignal, PromotedItReadsBackFromTheDbcText) {
    DbcDatabase database;
    const auto speed = RawSignal::Make(0x123, false, 11, 12, ByteOrder::Motorola, false, 0.05, -2.5);
    const auto level = RawSignal::Make(0x18FF0001, true, 0, 8, ByteOrder::Intel, true);
    ASSERT_TRUE(speed && level);
    // Promote takes the database, the signal's name and the message length in bytes; that length
    // reads back as the message's length.
    EXPECT_TRUE(speed->Promote(database, "Speed", 8));
    EXPECT_FALSE(speed->Promote(database, "Speed", 8));  // the message has one already
    EXPECT_TRUE(level->Promote(database, "Level", 4));
    // This round trip writes the database as DBC text and parses it again; the file name passed is
    // only a label for reported problems.
    const DbcDatabase read = ReadDbcText(DiscoveredDbcText(database), "promoted.dbc");
    ASSERT_TRUE(read.problems.empty());
    ASSERT_EQ(read.messages.size(), 2u);
    // Promoted messages are named ID_ followed by the identifier in hex.
    EXPECT_EQ(read.messages[0].name, "ID_123");
    EXPECT_EQ(read.messages[0].length, 8u);
    const SignalDef& s = read.messages[0].signalDefs.at(0);
    EXPECT_EQ(s.name, "Speed");
    EXPECT_EQ(s.startBit, 11u);
    EXPECT_EQ(s.length, 12u);
    EXPECT_EQ(s.order, ByteOrder::Motorola);
    EXPECT_FALSE(s.isSigned);
    // Exact equality requires the written factor and offset text to parse back to the very same
    // doubles.
    EXPECT_EQ(s.factor, 0.05);
    EXPECT_EQ(s.offset, -2.5);
    EXPECT_EQ(read.messages[1].name, "ID_18FF0001");
    EXPECT_TRUE(read.messages[1].extended);
    EXPECT_EQ(read.messages[1].length, 4u);
    EXPECT_TRUE(read.messages[1].signalDefs.at(0).isSigned);
}

}  // namespace
}  // namespace tovrin
