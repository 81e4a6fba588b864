// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/windows1252.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(Windows1252, KeepsUtf8AndReadsEveryOtherByteAsWindows1252) {
    struct Case {
        std::string bytes, utf8;
    } const cases[] = {
        {"rpm", "rpm"},
        {"\xC2\xB0"
         "C",
         "°C"},  // already UTF-8
        {"\xB0"
         "C",
         "°C"},                       // Windows-1252 degree sign
        {"\x80 \x8A \x9F", "€ Š Ÿ"},  // the range that differs from Latin-1
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"\xB5s \xC2\xB0", "µs °"},  // both in one text
        {"\xC3"
         "A",
         "ÃA"},  // a cut-off lead byte is a character of its own
        {"\xE2\x82", "â‚"},
        {"\xFF\xFE", "ÿþ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8OrWindows1252ToUtf8(c.bytes), c.utf8);
    }
}

}  // namespace
}  // namespace tovrin
