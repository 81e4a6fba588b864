// SPDX-License-Identifier: GPL-3.0-or-later
// Identifier lists as --ids and the sniffer's filter take them.
#include <gtest/gtest.h>

#include "analysis/id_filter.h"

namespace tovrin {
namespace {

// Identifiers match per format: 0x123 passes only as standard and 0xF only as extended. Eight hex
// digits make an item extended even when its value fits in 11 bits, as "00000000-0000000F" shows.
// Range ends are inclusive, so 0x200 and 0x2FF pass while 0x1FF and 0x300 do not.
TEST(IdFilter, PassesTheListedIdentifiersAndRangesOfTheirFormat) {
    const IdFilterRead read = ParseIdFilter("123,200-2FF,18FF0001,00000000-0000000F");
    ASSERT_EQ(read.error, "");
    const struct {
        uint32_t id;
        bool extended, passes;
    } cases[] = {{0x123, false, true},  {0x123, true, false},  {0x200, false, true},     {0x2FF, false, true},
                 {0x300, false, false}, {0x1FF, false, false}, {0x18FF0001, true, true}, {0xF, true, true},
                 {0xF, false, false},   {0x10, true, false}};
    for (const auto& c : cases) EXPECT_EQ(read.filter.Passes(c.id, c.extended), c.passes) << std::hex << c.id;
    // A default-constructed filter passes everything, here the highest 29-bit extended identifier.
    EXPECT_TRUE(IdFilter{}.Passes(0x1FFFFFFF, true));
}

TEST(IdFilter, RefusesWhatIsNoList) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "\"\": the identifier takes 1 to 3 hexadecimal digits (standard) or 8 (extended)"},
        {"123,", "\"\": the identifier takes 1 to 3 hexadecimal digits (standard) or 8 (extended)"},
        {"1234", "\"1234\": the identifier takes 1 to 3 hexadecimal digits (standard) or 8 (extended)"},
        {"800", "\"800\": a standard identifier is at most 7FF"},
        {"2FF-200", "\"2FF-200\": a range goes from the lower identifier to the higher"},
        {"100-18FF0000", "\"100-18FF0000\": a range's ends are both standard or both extended"},
        {"1-2-3", "\"1-2-3\": the identifier takes 1 to 3 hexadecimal digits (standard) or 8 (extended)"},
    };
    // The trailing comma in "123," yields an empty item, which is reported on its own. "1-2-3" is
    // reported as a bad identifier, not as a bad range.
    for (const auto& c : cases) {
        const IdFilterRead read = ParseIdFilter(c.text);
        EXPECT_EQ(read.error, c.error) << c.text;
        // A refused list never leaves a partly built filter behind.
        EXPECT_TRUE(read.filter.Empty()) << c.text;
    }
}

}  // namespace
}  // namespace tovrin
