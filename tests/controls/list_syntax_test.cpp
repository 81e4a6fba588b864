// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_syntax.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(ListSyntax, ReadsStoredLists) {
    struct Case {
        std::string value;
        size_t columns;
        ListCells rows;
    } cases[] = {
        {"2:0;00000123;1;000007FF;", 2, {{"0", "00000123"}, {"1", "000007FF"}}},
        {"0:", 2, {}},
        {"3:0;1;", 2, {{"0", "1"}, {"", ""}, {"", ""}}},
        {"3:0;1;", 5, {{"0", "1", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "", ""}}},
        {"1:0;Extended Frame;Data frame;00000000;00 01 02 03 04 05 06 07;",
         5,
         {{"0", "Extended Frame", "Data frame", "00000000", "00 01 02 03 04 05 06 07"}}},
        {"1:0;扩展帧;数据帧;00000000;;", 5, {{"0", "扩展帧", "数据帧", "00000000", ""}}},
        {"", 2, {}},
        {"no colon;a;b;", 2, {}},
        {"-2:a;b;", 2, {}},
        {"x:a;b;", 2, {}},
        {" 2x:a;b;c;d;", 2, {{"a", "b"}, {"c", "d"}}},  // the count as an integer scan reads it
        {"1:a;b;c;d;", 2, {{"a", "b"}}},                // cells beyond the count are left
        {"1:a;b", 2, {{"a", ""}}},                      // a cell needs its semicolon
        {"1:a:b;c;", 2, {{"a:b", "c"}}},                // only the first colon counts
        {"2:a;b;", 0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseListValue(c.value, c.columns), c.rows) << c.value;
}

TEST(ListSyntax, DamagedRowCountIsCapped) {
    EXPECT_EQ(ParseListValue("1000000000:", 5).size(), LIST_COUNT_CAP_CHARS / 5);
    EXPECT_EQ(ParseListValue("1000000000:0;1;", 2).size(), LIST_COUNT_CAP_CHARS / 2);
    EXPECT_EQ(ParseListValue("99999999999999999999999999999999:", 1).size(), LIST_COUNT_CAP_CHARS);
    EXPECT_EQ(ParseListValue("818:", 5).size(), 818u);
    // A long value allows as many rows as its own length holds, one character per cell.
    const std::string cells(10000, ';');
    EXPECT_EQ(ParseListValue("1000000000:" + cells, 5).size(), (11 + cells.size()) / 5);
}

TEST(ListSyntax, ReadsValuesOfAnyLength) {
    EXPECT_EQ(ParseListValue("1:" + std::string(4093, 'x') + ";", 1)[0][0], std::string(4093, 'x'));
    std::string wide;
    for (int i = 0; i < 5000; ++i) wide += "数";
    EXPECT_EQ(ParseListValue("2:" + wide + ";a;", 1), (ListCells{{wide}, {"a"}}));

    ListCells rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({std::to_string(i), "Standard frame", "Remote frame", std::to_string(i), "00 01 02 03"});
    EXPECT_EQ(ParseListValue(FormatListValue(rows), 5), rows);
}

TEST(ListSyntax, WritesCountThenEveryCell) {
    struct Case {
        ListCells rows;
        std::string value;
    } cases[] = {
        {{{"0", "00000123"}, {"1", "000007FF"}}, "2:0;00000123;1;000007FF;"},
        {{}, "0:"},
        {{{"0", "扩展帧", "数据帧", "00000000", "00 01 02 03 04 05 06 07"}},
         "1:0;扩展帧;数据帧;00000000;00 01 02 03 04 05 06 07;"},
        // A separator or a line break in a cell would break the value: it becomes a space.
        {{{"0", "00;11"}}, "1:0;00 11;"},
        {{{"0", "12\r\n34"}}, "1:0;12  34;"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatListValue(c.rows), c.value) << c.value;
}

TEST(ListSyntax, WrittenListsReadBack) {
    const ListCells rows = {{"0", "Standard frame", "Remote frame", "7FF", ""},
                            {"1", "标准帧", "远程帧", "1", "AA BB"}};
    EXPECT_EQ(ParseListValue(FormatListValue(rows), 5), rows);
}

}  // namespace
}  // namespace tovrin
