// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frame_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovrin {
namespace {

TEST(ParseFrameData, ReadsEachPairLikeAHexScan) {
    struct Case {
        std::string pair;
        uint8_t expected;
    } cases[] = {
        {"A5", 0xA5},
        {"af", 0xAF},
        {"FF", 0xFF},
        {"00", 0x00},
        {"5 ", 0x05},
        {"5G", 0x05},
        {"5;", 0x05},
        {"G5", 0x00},
        {" 5", 0x00},
        {"-1", 0x00},
        {"x1", 0x00},
        // Characters count by their low 8 bits: U+0141 reads as 'A', U+4E00 as NUL.
        {"\u0141"
         "5",
         0xA5},
        {"\u4E00"
         "5",
         0x00},
    };
    for (const auto& c : cases) {
        const auto data = ParseFrameData(c.pair);
        ASSERT_TRUE(data) << c.pair;
        ASSERT_EQ(data->length, 1) << c.pair;
        EXPECT_EQ(data->bytes[0], c.expected) << c.pair;
    }
}

TEST(ParseFrameData, TakesOnePairPerThreeCharacters) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"", {}},
        {"1", {}},
        {"11", {0x11}},
        {"11 22", {0x11, 0x22}},
        {"01,02", {0x01, 0x02}},
        {"01 02", {0x01, 0x02}},
        {"0102", {0x01}},
        // A one-digit byte ends at its digit; the count still comes from the length.
        {"1 2 3", {0x01, 0x02}},
        {"1 22 3", {0x01, 0x22}},
        {"A,B,C,D", {0x0A, 0x0B}},
        {"5G 12", {0x05, 0x12}},  // a letter that is no digit is no separator of a one-digit byte
        {"GG", {0x00}},
        {"AA BB", {0xAA, 0xBB}},
        {"00 01 02 03 04 05 06 07", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"00 01 02 03 04 05 06 07 0", {0, 1, 2, 3, 4, 5, 6, 7}},  // 25 characters: still 8
    };
    for (const auto& c : cases) {
        const auto data = ParseFrameData(c.text);
        ASSERT_TRUE(data) << c.text;
        ASSERT_EQ(data->length, c.bytes.size()) << c.text;
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(data->bytes[i], i < c.bytes.size() ? c.bytes[i] : 0) << c.text << " byte " << i;
    }
}

TEST(ParseFrameData, FailsAboveEightBytes) {
    EXPECT_FALSE(ParseFrameData("00 01 02 03 04 05 06 07 08"));  // 26 characters
    // Length counts UTF-16 units: 26 Chinese characters are 9 pairs.
    std::string wide;
    for (int i = 0; i < 26; ++i) wide += "数";
    EXPECT_FALSE(ParseFrameData(wide));
    EXPECT_TRUE(ParseFrameData(wide.substr(0, 25 * 3)));
}

}  // namespace
}  // namespace tovrin
