// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/hex_pair.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(HexPair, ReadsLikeAHexScan) {
    struct Case {
        char16_t high, low;
        uint8_t value;
    } const cases[] =
        {
            {u'A', u'5', 0xA5},           {u'f', u'F', 0xFF}, {u'5', u' ', 0x05}, {u'5', u'G', 0x05},
            {u'G', u'5', 0x00},           {u' ', u'5', 0x00}, {u'-', u'1', 0x00}, {u'7', u'\0', 0x07},
            {u'\u0131', u'\u0141', 0x1A},  // only the low 8 bits of a character count: '1' and 'A'
        };
    for (const Case& c : cases) EXPECT_EQ(HexPairToByte(c.high, c.low), c.value) << char(c.high) << char(c.low);
}

}  // namespace
}  // namespace tovrin
