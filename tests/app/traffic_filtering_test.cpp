// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/filter_program.h"
#include "app/identifier_filter.h"
#include "app/row_copy.h"
#include "app/row_query.h"
#include "app/shown_rows.h"
#include "app/traffic_search.h"

namespace tovrin {
namespace {

// Builds a frame whose length and carried counts both equal the byte count, with the bytes copied
// to the front of data.
CanFrame Frame(uint32_t id, std::vector<uint8_t> data, FrameFormat format = FrameFormat::Standard) {
    CanFrame frame;
    frame.id = id;
    frame.format = format;
    frame.length = frame.carried = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), frame.data.begin());
    return frame;
}

// Wraps a frame as a list row with a default local time and the given epoch time; the row is
// received unless a direction is given.
TrafficRecord Row(const CanFrame& frame, int64_t epochMicros, Direction direction = Direction::Receive) {
    TrafficRecord row(frame, direction, LocalTime{}, true);
    row.epochMicros = epochMicros;
    return row;
}

// Compiles an expression for a test. A compile error fails the test here, and std::get then
// throws.
FilterProgram Program(std::string_view expression) {
    auto compiled = FilterProgram::Compile(expression, nullptr);
    EXPECT_TRUE(std::holds_alternative<FilterProgram>(compiled)) << expression;
    return std::get<FilterProgram>(compiled);
}

// Does the same for a row query, which is read as hex bytes or as an expression; the test fails
// when Read gives an error.
RowQuery Query(std::string_view text) {
    auto read = RowQuery::Read(text, nullptr);
    EXPECT_TRUE(std::holds_alternative<RowQuery>(read)) << text;
    return std::get<RowQuery>(read);
}

// shown keeps a reference to list, so list is declared first and is built before it.
class ShownRowsTest : public ::testing::Test {
protected:
    // Appends a row by replacing at index size(), one past the last row.
    void Add(const CanFrame& frame, int64_t micros = 0) { list.ReplaceAt(list.size(), Row(frame, micros)); }

    TrafficList list;
    ShownRows shown{list};
};

TEST_F(ShownRowsTest, WithoutAFilterEveryKnownRowIsShownInListOrder) {
    for (uint32_t id : {1u, 2u, 3u}) Add(Frame(id, {}));
    shown.Rebuild(2);  // the view has been told of two rows so far
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{0, 1}));
    // Passing(2, 2) gives the passing list rows from 2 to 2 inclusive, and Append adds them after
    // those already shown.
    shown.Append(shown.Passing(2, 2));
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(shown.Filtering());
}

TEST_F(ShownRowsTest, AFilterKeepsTheMatchingRowsAndMapsBothWays) {
    for (uint32_t id : {0x100u, 0x200u, 0x100u, 0x300u}) Add(Frame(id, {}));
    // Rows 0, 2 and 3 carry 0x100 or 0x300 and pass; row 1, with 0x200, is hidden.
    shown.SetProgram(Program("id == 0x100 or id == 0x300"), list.size());
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{0, 2, 3}));
    // ShownRowOf turns a list row into its shown index, or -1 when the row is hidden; list row 2
    // is shown row 1.
    EXPECT_EQ(shown.ShownRowOf(2), 1);
    EXPECT_EQ(shown.ShownRowOf(1), -1);
    // Hidden row 1 falls between shown list rows 0 and 2, so its place is shown index 1.
    EXPECT_EQ(shown.PlaceOf(1), 1) << "where the hidden row would stand";

    // With no program, every row is shown again.
    shown.SetProgram(std::nullopt, list.size());
    EXPECT_EQ(shown.size(), 4);
}

TEST_F(ShownRowsTest, RowsReplacedInPlaceComeAndGoWithTheirNewFrames) {
    for (uint32_t id : {0x100u, 0x200u, 0x100u, 0x200u}) Add(Frame(id, {}));
    shown.SetProgram(Program("id == 0x100"), list.size());
    ASSERT_EQ(shown.ListRows(), (std::vector<int>{0, 2}));

    // As Total wraps the list round: rows 0 and 1 take frames of the other identifier.
    list.ReplaceAt(0, Row(Frame(0x200, {}), 0));
    list.ReplaceAt(1, Row(Frame(0x100, {}), 0));
    // Row 0 now holds 0x200 and fails, while row 1 holds 0x100 and passes, so only row 1 passes in
    // the range 0 to 1.
    std::vector<int> passing = shown.Passing(0, 1);
    EXPECT_EQ(passing, (std::vector<int>{1}));
    // Before the replacement this range showed row 0, which differs from {1}. Replace swaps the
    // range's entries for the passing ones, giving {1, 2}.
    EXPECT_FALSE(shown.ShownAlready(0, 1, passing));
    shown.Replace(0, 1, passing);
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{1, 2}));

    // Row 2 keeps 0x100 but gets new data, and row 3 still fails. The range 2 to 3 therefore
    // passes {2}, the same row already shown, so no Replace is needed.
    list.ReplaceAt(2, Row(Frame(0x100, {0x01}), 0));
    passing = shown.Passing(2, 3);
    EXPECT_TRUE(shown.ShownAlready(2, 3, passing)) << "row 2 stays shown, row 3 hidden";
}

// dt is the time in ms since the previous row of the same identifier.
TEST_F(ShownRowsTest, DtIsMeasuredBetweenRowsOfOneIdentifierAndStartsAfreshOnRebuild) {
    Add(Frame(0x10, {}), 0);
    Add(Frame(0x20, {}), 1000);
    Add(Frame(0x10, {}), 50'000);  // 50 ms after its identifier's last
    Add(Frame(0x10, {}), 60'000);  // 10 ms
    // Row 2 is 50 ms after row 0 and passes. Row 3, 10 ms after row 2, fails. Rows 0 and 1 are the
    // first of their identifiers and have no dt, so they fail too.
    shown.SetProgram(Program("dt > 20"), list.size());
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{2}));
    // Rebuild works dt out again from the first row and gives the same rows.
    shown.Rebuild(list.size());
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{2})) << "the first row of an identifier has no dt";
}

// Only whole bytes of two hex digits are read, with or without spaces between them, and spaces
// around the text are skipped. A lone digit, an odd count of digits, a non-hex letter, a 0x prefix
// or blank text gives nullopt.
TEST(ReadHexBytes, TakesWholeBytesWithOrWithoutSpaces) {
    struct Case {
        const char* text;
        std::optional<std::vector<uint8_t>> bytes;
    };
    const Case cases[] = {
        {"11 22 ab", std::vector<uint8_t>{0x11, 0x22, 0xAB}},
        {"1122AB", std::vector<uint8_t>{0x11, 0x22, 0xAB}},
        {"  0f ", std::vector<uint8_t>{0x0F}},
        {"1 22", std::nullopt},  // a lone digit is no byte
        {"123", std::nullopt},
        {"ext", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0x12", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadHexBytes(c.text), c.bytes) << c.text;
}

// Text read as hex bytes matches a run of those bytes, in that order, within the carried data; any
// other text is compiled as a filter expression. The row here carries 01 22 AB 04.
TEST(RowQuery, FindsHexBytesAnywhereInTheCarriedDataOrElseReadsAnExpression) {
    const TrafficRecord row = Row(Frame(0x123, {0x01, 0x22, 0xAB, 0x04}), 0);
    struct Case {
        const char* text;
        bool matches;
    };
    // "AB 22" is the run reversed and "04 00" runs past the fourth carried byte, so both fail.
    // "rx" and "tx" are expressions on the row's direction.
    const Case cases[] = {
        {"22 AB", true},       {"22ab04", true},          {"01", true}, {"AB 22", false}, {"04 00", false},
        {"id == 0x123", true}, {"data[2] == 0xAB", true}, {"rx", true}, {"tx", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Query(c.text).Matches(row), c.matches) << c.text;

    CanFrame remote = Frame(0x123, {0x22, 0xAB});
    remote.type = FrameType::Remote;
    EXPECT_FALSE(Query("22 AB").Matches(Row(remote, 0))) << "a remote frame carries no data";

    // An expression with a bad number gives a FilterError instead of a query, and its text names a
    // column and the offending token.
    auto bad = RowQuery::Read("id == 0x12G", nullptr);
    ASSERT_TRUE(std::holds_alternative<FilterError>(bad));
    EXPECT_EQ(FilterErrorText(std::get<FilterError>(bad), true), "column 9: 0x12G is not a number");
}

TEST(TrafficSearch, StepsRoundTheMatchesAmongTheShownRows) {
    TrafficList list;
    for (uint32_t id : {0x1u, 0x7u, 0x2u, 0x7u, 0x7u, 0x3u}) list.ReplaceAt(list.size(), Row(Frame(id, {}), 0));
    ShownRows shown(list);
    // List rows hold 1, 7, 2, 7, 7, 3. Hiding row 2 leaves list rows 0, 1, 3, 4, 5 as shown rows 0
    // to 4, so the matches for 7 lie at shown rows 1, 2 and 3.
    shown.SetProgram(Program("id != 0x2"), list.size());  // list rows 0 1 3 4 5
    TrafficSearch search;
    search.Recount(Query("id == 7"), list, shown);
    EXPECT_EQ(search.Count(), 3);
    // Next takes the shown row to search after, with -1 meaning before the first, and returns the
    // shown row of the next match.
    EXPECT_EQ(search.Next(-1), 1);
    EXPECT_EQ(search.Next(1), 2) << "shown row 2 is list row 3";
    // After 3, the last match, Next goes round to the first match, 1; Previous before 1 likewise
    // goes round to 3.
    EXPECT_EQ(search.Next(3), 1) << "round past the end";
    EXPECT_EQ(search.Previous(1), 3) << "round past the start";
    EXPECT_EQ(search.Previous(0), 3);
    // Shown row 2 is the second match, so its ordinal is 2; row 0 is not a match and has no match
    // before it, so its ordinal is 0.
    EXPECT_EQ(search.Ordinal(2), 2);
    EXPECT_EQ(search.Ordinal(0), 0);

    // With no match, both directions return -1.
    search.Recount(Query("id == 0x55"), list, shown);
    EXPECT_EQ(search.Count(), 0);
    EXPECT_EQ(search.Next(0), -1);
    EXPECT_EQ(search.Previous(0), -1);
}

TEST(IdentifierFilter, NamesTheFormatSoAStandardAndAnExtendedIdentifierStayApart) {
    const CanFrame standard = Frame(0x123, {});
    const CanFrame extended = Frame(0x123, {}, FrameFormat::Extended);
    // A standard identifier is written with three hex digits and an extended one with eight, each
    // after std or ext, so the same value 0x123 gives two different filters.
    EXPECT_EQ(IdentifierFilter(standard), "std and id == 0x123");
    EXPECT_EQ(IdentifierFilter(extended), "ext and id == 0x00000123");
    // FilterHiding negates the identifier's filter. An existing filter is trimmed, put in
    // parentheses and joined to the negation by and.
    EXPECT_EQ(FilterHiding("", standard), "not (std and id == 0x123)");
    EXPECT_EQ(FilterHiding("  len > 2 or rtr ", extended), "(len > 2 or rtr) and not (ext and id == 0x00000123)");

    // Each filter does what it says on rows of both formats.
    TrafficList list;
    // Row 0 is standard and row 1 is extended, both with identifier 0x123.
    for (const CanFrame& frame : {standard, extended}) list.ReplaceAt(list.size(), Row(frame, 0));
    ShownRows shown(list);
    // Each filter picks out one of the two rows, so only the format tells them apart.
    shown.SetProgram(Program(IdentifierFilter(extended)), list.size());
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{1}));
    shown.SetProgram(Program(FilterHiding("", extended)), list.size());
    EXPECT_EQ(shown.ListRows(), (std::vector<int>{0}));
}

TEST(RowCopy, CopiesTheRowsGivenAsCandumpLinesAndAsTheListsText) {
    TrafficList list;
    list.ReplaceAt(0, Row(Frame(0x123, {0x11, 0x22}), 1'796'997'807'045'123));
    list.ReplaceAt(1, Row(Frame(0x18DAF110, {0xAB}, FrameFormat::Extended), 1'796'997'807'046'000, Direction::Send));
    const std::vector<int> both{0, 1};
    // Each line is the epoch time as seconds.microseconds, the name tovrin0, then ID#bytes;
    // 1,796,997,807,045,123 µs becomes 1796997807.045123. The extended identifier has eight
    // digits, and the sent row is written just like the received one.
    EXPECT_EQ(RowsAsCandump(list, both),
              "(1796997807.045123) tovrin0 123#1122\n(1796997807.046000) tovrin0 18DAF110#AB\n");
    const std::vector<int> second{1};
    // The text form joins a row's texts with tabs and ends the row with a newline, so the last tab
    // is turned into one.
    const TrafficTexts texts = list.row(1).Texts();
    std::string expected;
    for (const std::string& text : texts) expected += text + "\t";
    expected.back() = '\n';
    EXPECT_EQ(RowsAsText(list, second), expected);
    EXPECT_NE(expected.find("18DAF110"), std::string::npos) << expected;
}

}  // namespace
}  // namespace tovrin
