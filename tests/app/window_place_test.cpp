// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/window_place.h"
#include "support/case_name.h"

namespace tovrin::test {
namespace {

using test::PrintTo;  // cases print as their names

// One parse case: a name that gtest prints through CaseName, the input text, and the expected
// place, or nullopt where the text must be refused.
struct PlaceCase {
    const char* name;
    const char* text;
    std::optional<WindowPlace> place;
};

class WindowPlaceText : public ::testing::TestWithParam<PlaceCase> {};

// The cases accept exactly four integers separated by single spaces, with a positive width and
// height. Signs other than minus, extra or trailing spaces, trailing letters, a fifth number,
// out-of-range values and empty text are all refused.
TEST_P(WindowPlaceText, ReadsFourNumbersWithAPositiveSizeAndNothingElse) {
    EXPECT_EQ(ParseWindowPlace(GetParam().text), GetParam().place) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlaceText,
    ::testing::Values(
        PlaceCase{"Inside", "7 9 1210 321", WindowPlace{7, 9, 1210, 321}},
        PlaceCase{"OnAScreenToTheLeft", "-1366 -20 800 600", WindowPlace{-1366, -20, 800, 600}},
        PlaceCase{"NoWidth", "7 9 0 321", std::nullopt}, PlaceCase{"NegativeHeight", "7 9 1210 -1", std::nullopt},
        PlaceCase{"ThreeNumbers", "7 9 1210", std::nullopt}, PlaceCase{"FiveNumbers", "7 9 1210 321 0", std::nullopt},
        PlaceCase{"TrailingSpace", "7 9 1210 321 ", std::nullopt},
        PlaceCase{"TwoSpaces", "7  9 1210 321", std::nullopt}, PlaceCase{"PlusSign", "+7 9 1210 321", std::nullopt},
        PlaceCase{"TrailingLetter", "7 9 1210 321x", std::nullopt},
        PlaceCase{"TooLarge", "99999999999 9 1210 321", std::nullopt}, PlaceCase{"Empty", "", std::nullopt}),
    test::CaseName());

// Formatting and then parsing must return the same place, including negative coordinates.
TEST(WindowPlaceText, WritesWhatItReads) {
    for (const WindowPlace& place : {WindowPlace{7, 9, 1210, 321}, WindowPlace{-1366, -20, 800, 600}})
        EXPECT_EQ(ParseWindowPlace(FormatWindowPlace(place)), place);
    // The written form is single-spaced with plain minus signs, which is the same form the parser
    // accepts.
    EXPECT_EQ(FormatWindowPlace({-1366, -20, 800, 600}), "-1366 -20 800 600");
}

}  // namespace
}  // namespace tovrin::test
