// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tovrin {
namespace {

// Pairs a double with the exact text ShortestText must give for it. Values such as 0.1 + 0.2 and
// 1108 * 0.1 are computed, so they hold the rounded bits of the arithmetic, not the bits of the
// decimal literal.
struct HardCase {
    double value;
    const char* text;
};

// Each text is the shortest that reads back to the value's very bits.
TEST(NumberTextTest, HardCasesAreShortestAndReadBackToTheSameBits) {
    // The expected texts fix where the notation switches: 1e-6 and 100000 stay plain, while 1e-7
    // and 1e16 take an exponent with a sign and at least two digits, yet 1844674407370955264 stays
    // plain.
    const HardCase cases[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {1108 * 0.1, "110.80000000000001"},
        {110.8, "110.8"},
        {-31.8, "-31.8"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1e-6, "0.000001"},
        {1e-7, "1e-07"},
        {-1.25e-7, "-1.25e-07"},
        {100000.0, "100000"},
        {0.0001, "0.0001"},
        {9999999999999998.0, "9999999999999998"},
        {1e16, "1e+16"},
        {1844674407370955264.0, "1844674407370955264"},  // plain is shorter here
        {7.5e20, "7.5e+20"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {9007199254740992.0, "9007199254740992"},  // 2^53
        {9007199254740991.0, "9007199254740991"},
        {-9007199254740992.0, "-9007199254740992"},
        {4294967295.0, "4294967295"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-std::numeric_limits<double>::denorm_min(), "-5e-324"},
        {2.2250738585072009e-308, "2.225073858507201e-308"},  // the largest denormal
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.000123456789, "0.000123456789"},
    };
    // Bit patterns are compared instead of doubles so that the -0 case counts, since -0.0 == 0.0
    // is true; strtod must rebuild the exact value from the text.
    for (const HardCase& c : cases) {
        const std::string text = ShortestText(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)), std::bit_cast<uint64_t>(c.value))
            << text;
    }
}

TEST(NumberTextTest, WhatIsNotAFiniteNumberIsNamed) {
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
    // A NaN's sign is dropped, but an infinity keeps its sign.
    EXPECT_EQ(ShortestText(-std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(ShortestText(-std::numeric_limits<double>::infinity()), "-inf");
}

// Every whole number a double holds exactly, up to 2^53, is written as its plain digits.
TEST(NumberTextTest, WholeNumbersUpTo2To53AreTheirDigits) {
    // n runs 1, 4, 13, 40 and on to 8338590849833284, which is 34 values spread over the whole
    // range; the next one, about 2.5e16, is past 2^53.
    for (uint64_t n = 1; n <= (uint64_t{1} << 53); n = n * 3 + 1) {
        EXPECT_EQ(ShortestText(static_cast<double>(n)), std::to_string(n));
        EXPECT_EQ(ShortestText(-static_cast<double>(n)), "-" + std::to_string(n));
    }
}

}  // namespace
}  // namespace tovrin
