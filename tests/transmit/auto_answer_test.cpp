// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/auto_answer.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Parses the texts as a user would type them and dereferences the results, so each id and data
// text given here must parse; the data text is also passed on raw.
ComposedFrame Pattern(FrameFormat format, FrameType type, const char* id, const char* data = "11 22") {
    return ComposeFrame(format, type, *ParseFrameId(id), *ParseFrameData(data), data);
}

// A received frame packet with the given fields from byte 3 on.
SettingsPacket Received(uint8_t format, uint8_t type, std::array<uint8_t, 4> id, uint8_t command = CMD_FRAME) {
    // Identifier bytes go low byte first, so {0x23, 0x01, 0, 0} reads 0x123; the length 2 and the
    // data 11 22 follow.
    const uint8_t fields[] = {format, type, id[0], id[1], id[2], id[3], 2, 0x11, 0x22};
    return BuildSettingsPacket(command, fields);
}

TEST(AutoAnswer, MatchesFormatTypeAndIdentifierBits) {
    using F = FrameFormat;
    using T = FrameType;
    // 0x123 matches the received bytes 23 01, but fails when received byte 1 is 0x09, because the
    // received bytes are not cut to 11 bits. Pattern 923 still matches, because 0x923 keeps only
    // its low 11 bits, 0x123.
    const auto std123 = Pattern(F::Standard, T::Data, "123");
    const auto ext = Pattern(F::Extended, T::Data, "18FF0001");
    // FFFFFFFF cut to 29 bits is 0x1FFFFFFF, so received byte 3 must be 0x1F, and 0xFF there
    // fails.
    const auto extAll = Pattern(F::Extended, T::Remote, "FFFFFFFF");
    struct Case {
        const char* name;
        ComposedFrame pattern;
        SettingsPacket packet;
        bool matches;
    } cases[] = {
        {"123", std123, Received(1, 1, {0x23, 0x01, 0, 0}), true},
        {"received byte 1 compared whole", std123, Received(1, 1, {0x23, 0x09, 0, 0}), false},
        {"remote is not data", std123, Received(1, 2, {0x23, 0x01, 0, 0}), false},
        {"extended is not standard", std123, Received(2, 1, {0x23, 0x01, 0, 0}), false},
        {"standard ignores bytes 2 and 3", std123, Received(1, 1, {0x23, 0x01, 0x55, 0x66}), true},
        {"pattern 923 keeps 11 bits", Pattern(F::Standard, T::Data, "923"), Received(1, 1, {0x23, 0x01, 0, 0}), true},
        {"bytes from 0x80 up", Pattern(F::Standard, T::Data, "0FF"), Received(1, 1, {0xFF, 0x00, 0, 0}), true},
        {"remote pattern", Pattern(F::Standard, T::Remote, "7FF"), Received(1, 2, {0xFF, 0x07, 0, 0}), true},
        {"extended", ext, Received(2, 1, {0x01, 0x00, 0xFF, 0x18}), true},
        {"extended byte 2 differs", ext, Received(2, 1, {0x01, 0x00, 0xFE, 0x18}), false},
        {"extended keeps 29 bits", extAll, Received(2, 2, {0xFF, 0xFF, 0xFF, 0x1F}), true},
        {"extended byte 3 compared whole", extAll, Received(2, 2, {0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"data bytes are not compared", Pattern(F::Standard, T::Data, "123", "99"), Received(1, 1, {0x23, 0x01, 0, 0}),
         true},
        {"a bus state report is no frame", Pattern(F::Standard, T::Data, "0"),
         Received(1, 1, {0, 0, 0, 0}, CMD_BUS_STATE), false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesAutoAnswer(c.packet, c.pattern), c.matches) << c.name;
}

TEST(AutoAnswer, AnswerIsAFramePacketWithAllFourIdentifierBytes) {
    // Header AA 55, byte 2 0x01, format 1, type 1, identifier 23 01 00 00, length 2 and data 11
    // 22, then zeros up to the last byte; 0x5C is 92, the sum of bytes 2 to 18.
    const SettingsPacket std123 = {0xAA, 0x55, 0x01, 0x01, 0x01, 0x23, 0x01, 0x00, 0x00, 0x02,
                                   0x11, 0x22, 0,    0,    0,    0,    0,    0,    0,    0x5C};
    EXPECT_EQ(BuildAnswerPacket(Pattern(FrameFormat::Standard, FrameType::Data, "123", "11 22")), std123);

    // An identifier too wide for a standard frame keeps all four bytes in the answer, 78 56 34 12,
    // and an empty data text gives length 0.
    const auto wide = BuildAnswerPacket(Pattern(FrameFormat::Standard, FrameType::Remote, "12345678", ""));
    EXPECT_EQ(wide[3], 1);
    EXPECT_EQ(wide[4], 2);
    EXPECT_EQ((std::array<uint8_t, 4>{wide[5], wide[6], wide[7], wide[8]}),
              (std::array<uint8_t, 4>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(wide[9], 0);
    EXPECT_TRUE(HasGoodChecksum(wide));
}

}  // namespace
}  // namespace tovrin
