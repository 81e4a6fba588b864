// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frame_id.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(ParseFrameId, FillsToEightCharactersAndReadsPairsFromTheRight) {
    struct Case {
        const char* text;
        const char* filled;
        uint32_t value;
    } cases[] = {
        {"123", "00000123", 0x123},
        {"1", "00000001", 0x1},
        {"7", "00000007", 0x7},
        {"12345678", "12345678", 0x12345678},
        {"18FF0001", "18FF0001", 0x18FF0001},
        {"FFFFFFFF", "FFFFFFFF", 0xFFFFFFFF},  // no range check, byte 3 kept whole
        {"1 2", "000001 2", 0x100},            // the space stays and reads its pair as 0
        {"GG", "000000GG", 0x0},
    };
    for (const auto& c : cases) {
        const auto id = ParseFrameId(c.text);
        ASSERT_TRUE(id) << c.text;
        EXPECT_EQ(id->text, c.filled);
        EXPECT_EQ(id->value, c.value) << c.text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(id->bytes[i], uint8_t(c.value >> (8 * i))) << c.text << " byte " << i;
    }
}

TEST(ParseFrameId, LengthCountsUtf16Units) {
    EXPECT_FALSE(ParseFrameId(""));
    EXPECT_FALSE(ParseFrameId("123456789"));
    // Eight Chinese characters are 24 bytes but eight characters.
    const auto eight = ParseFrameId("一二三四五六七八");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->text, "一二三四五六七八");
    EXPECT_FALSE(ParseFrameId("一二三四五六七八九"));
    // A character outside the basic plane takes two units.
    EXPECT_TRUE(ParseFrameId("123456\U0001F600"));
    EXPECT_FALSE(ParseFrameId("1234567\U0001F600"));
    const auto wide = ParseFrameId("数");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->text, "0000000数");
}

}  // namespace
}  // namespace tovrin
