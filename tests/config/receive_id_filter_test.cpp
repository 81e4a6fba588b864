// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/receive_id_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_bytes.h"
#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

// While fewer than 10 rows exist, a new row is numbered by the count of rows before it and starts
// with ID 00000000.
TEST(ReceiveIdAdd, TenRowsNumberedFromZero) {
    for (size_t n = 0; n < 10; ++n) {
        const Checked<ReceiveIdRow> row = NewReceiveIdRow(n);
        ASSERT_TRUE(row.value);
        EXPECT_EQ(row.value->number, std::to_string(n));
        EXPECT_EQ(row.value->id, "00000000");
    }
}

// A count of 10 or more gives no row, only a refusal text for each language.
TEST(ReceiveIdAdd, AFullListRefusesInBothLanguages) {
    for (const size_t n : {10u, 11u, 40u}) {
        const Checked<ReceiveIdRow> row = NewReceiveIdRow(n);
        EXPECT_FALSE(row.value);
        EXPECT_EQ(row.refusal.For(false), "设置不能超过10个ID");
        EXPECT_EQ(row.refusal.For(true), "Set ID can not be more than 10");
    }
}

// Given the row count, deletion always picks the last row, and an empty list gives nothing to
// delete.
TEST(ReceiveIdDelete, AlwaysTheLastRow) {
    EXPECT_EQ(ReceiveIdRowToDelete(3), 2u);
    EXPECT_EQ(ReceiveIdRowToDelete(1), 0u);
    EXPECT_EQ(ReceiveIdRowToDelete(0), std::nullopt);
}

struct EnableCase {
    const char* name;
    std::vector<std::string> ids;
    const char* packet;
};

class ReceiveIdEnableTest : public testing::TestWithParam<EnableCase> {};

TEST_P(ReceiveIdEnableTest, BuildsThePacket) {
    const Checked<Bytes> result = BuildEnableReceiveIds(GetParam().ids);
    ASSERT_TRUE(result.value);
    EXPECT_EQ(*result.value, HexBytes(GetParam().packet));
}

// The packet is AA 55 10, the ID count, four bytes per ID with the least significant byte first,
// then a checksum. "123" is filled to 00000123 and sent as 23 01 00 00. The checksum is the low
// byte of the sum after AA 55: 10 + 01 + FF + FF + FF + 1F = 0x32D gives 2D.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReceiveIdEnableTest,
    testing::Values(EnableCase{"Empty", {}, "AA 55 10 00 10"},
                    EnableCase{"TwoInOrder", {"00000001", "00000002"}, "AA 55 10 02 01 00 00 00 02 00 00 00 15"},
                    EnableCase{
                        "LowByteFirstShortFilled", {"12345678", "123"}, "AA 55 10 02 78 56 34 12 23 01 00 00 4A"},
                    EnableCase{"StandardRange", {"7FF"}, "AA 55 10 01 FF 07 00 00 17"},
                    EnableCase{"ExtendedRange", {"1FFFFFFF"}, "AA 55 10 01 FF FF FF 1F 2D"}),
    test::CaseName());

// One bad cell, whether too long or empty, refuses the whole list, not just that ID.
TEST(ReceiveIdEnable, AnyBadCellRefusesTheWholeList) {
    for (const std::vector<std::string>& ids :
         {std::vector<std::string>{"00000001", "123456789"}, std::vector<std::string>{"1", ""}}) {
        const Checked<Bytes> result = BuildEnableReceiveIds(ids);
        EXPECT_FALSE(result.value);
        EXPECT_EQ(result.refusal.For(false), "ID有错误");
        EXPECT_EQ(result.refusal.For(true), "ID error");
    }
}

// The count is a single byte, so a longer list sends and checks only its first 255 IDs. The empty
// cell at index 280 is ignored, but one at index 254, the 255th, refuses the list. Twelve IDs pass
// here even though adding rows stops at 10.
TEST(ReceiveIdEnable, AStoredListBeyondTheLimitIsSentUpTo255) {
    std::vector<std::string> twelve(12, "1");
    const Checked<Bytes> some = BuildEnableReceiveIds(twelve);
    ASSERT_TRUE(some.value);
    EXPECT_EQ(some.value->size(), 4u * 12 + 5);
    EXPECT_EQ((*some.value)[3], 12);

    std::vector<std::string> many(300, "1");
    many[280] = "";  // beyond what a packet can count: neither sent nor checked
    const Checked<Bytes> capped = BuildEnableReceiveIds(many);
    ASSERT_TRUE(capped.value);
    EXPECT_EQ(capped.value->size(), 4u * 255 + 5);
    EXPECT_EQ((*capped.value)[3], 255);

    many[254] = "";
    EXPECT_FALSE(BuildEnableReceiveIds(many).value);
}

// Disabling sends the same bytes as enabling an empty list.
TEST(ReceiveIdDisable, LetsEverythingThrough) { EXPECT_EQ(BuildDisableReceiveIds(), HexBytes("AA 55 10 00 10")); }

}  // namespace
}  // namespace tovrin
