// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/identifier_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

struct IdentifierCase {
    const char* name;
    const char* text;
    std::optional<uint32_t> id;
};

class IdentifierTextTest : public testing::TestWithParam<IdentifierCase> {};

TEST_P(IdentifierTextTest, ReadsFourPairsFromTheRight) {
    EXPECT_EQ(ParseIdentifierText(GetParam().text), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Texts, IdentifierTextTest,
                         testing::Values(IdentifierCase{"EightDigits", "12345678", 0x12345678},
                                         IdentifierCase{"ExtendedMaximum", "1FFFFFFF", 0x1FFFFFFF},
                                         IdentifierCase{"LowerCase", "abcdef01", 0xABCDEF01},
                                         // shorter texts are filled with '0' on the left, never read past their end
                                         IdentifierCase{"ThreeDigits", "7FF", 0x7FF},
                                         IdentifierCase{"OneDigit", "1", 0x1},
                                         IdentifierCase{"SevenDigits", "1234567", 0x1234567},
                                         // a pair reads hexadecimal digits up to the first other character
                                         IdentifierCase{"PairEndsAtALetter", "5G", 0x05},
                                         IdentifierCase{"PairStartsWithALetter", "G5", 0x00},
                                         IdentifierCase{"SpacedDigits", "1 2 3 4 ", 0x01020304},
                                         // characters count by their low 8 bits: U+0141 reads as 'A', U+516B as 'k'
                                         IdentifierCase{"WideCharactersAsLowBytes", "\u0141\u0141", 0xAA},
                                         IdentifierCase{"WideCharacterEndsAPair", "1234567\u516B", 0x12345607},
                                         // lengths count UTF-16 units, not bytes
                                         IdentifierCase{"Empty", "", std::nullopt},
                                         IdentifierCase{"NineDigits", "123456789", std::nullopt},
                                         IdentifierCase{"SurrogatePairCountsTwo", "1234567\U0001F600", std::nullopt}),
                         test::CaseName());

TEST(IdentifierTextLength, MoreThanEightCharactersIsTooLong) {
    EXPECT_FALSE(IsIdentifierTextTooLong(""));
    EXPECT_FALSE(IsIdentifierTextTooLong("12345678"));
    EXPECT_FALSE(IsIdentifierTextTooLong("一二三四五六七八"));
    EXPECT_TRUE(IsIdentifierTextTooLong("123456789"));
    EXPECT_TRUE(IsIdentifierTextTooLong("一二三四五六七八九"));
}

TEST(IdentifierTextMessage, IdErrorInBothLanguages) {
    EXPECT_EQ(ID_ERROR_MESSAGE.For(false), "ID有错误");
    EXPECT_EQ(ID_ERROR_MESSAGE.For(true), "ID error");
}

}  // namespace
}  // namespace tovrin
