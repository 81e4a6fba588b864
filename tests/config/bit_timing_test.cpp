// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/bit_timing.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

// One custom timing: the four selector entries and the prescaler, the rate ComputeCustomRate must
// return, and the text FormatCanBitRate must make of that rate.
struct CustomRateCase {
    const char* name;
    int sjw, bs1, bs2, prescaler;
    int rate;
    const char* text;
};

class CustomRateTest : public testing::TestWithParam<CustomRateCase> {};

TEST_P(CustomRateTest, ComputesAndFormats) {
    const CustomRateCase& c = GetParam();
    const int rate = ComputeCustomRate(c.sjw, c.bs1, c.bs2, c.prescaler);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(FormatCanBitRate(rate), c.text);
}

// Every case fits rate = 36000000 / (prescaler × quanta), where quanta adds entry + 1 for each of
// sjw, bs1 and bs2, and 0 for an entry outside its list. Rate250k gives 1 + 6 + 5 = 12 quanta and
// 36000000 / 144 = 250000. TruncatedZerosKept gives 1 + 4 + 8 = 13 quanta and 36000000 / 507 =
// 71005.9, cut to 71005. Zero quanta or a zero prescaler give rate 0.
INSTANTIATE_TEST_SUITE_P(Timings, CustomRateTest,
                         testing::Values(CustomRateCase{"Rate250k", 0, 5, 4, 12, 250000, "250kbps"},  // 6 + 5 tq
                                         CustomRateCase{"NeverMbps", 0, 5, 4, 3, 1000000, "1000kbps"},
                                         CustomRateCase{"TruncatedZerosKept", 0, 3, 7, 39, 71005, "71.005kbps"},
                                         CustomRateCase{"LongestTiming", 0, 15, 7, 1024, 1406,
                                                        "1.406kbps"},  // 16 + 8 tq
                                         CustomRateCase{"OneQuantumEach", 0, 0, 0, 1, 12000000, "12000kbps"},
                                         CustomRateCase{"NoBs1SelectionCountsZero", 0, -1, 4, 12, 500000, "500kbps"},
                                         CustomRateCase{"PastTheBs1List", 0, 16, 4, 12, 500000, "500kbps"},
                                         CustomRateCase{"NothingToDivideBy", -1, -1, -1, 12, 0, "0kbps"},
                                         CustomRateCase{"PrescalerZero", 0, 5, 4, 0, 0, "0kbps"}),
                         test::CaseName());

// The rate in bits per second is shown in kbps with three fractional digits, and a whole number of
// kbps, such as 5000, shows no point.
TEST(FormatCanBitRate, ThreeDigitsAfterThePoint) {
    EXPECT_EQ(FormatCanBitRate(999), "0.999kbps");
    EXPECT_EQ(FormatCanBitRate(1001), "1.001kbps");
    EXPECT_EQ(FormatCanBitRate(33333), "33.333kbps");
    EXPECT_EQ(FormatCanBitRate(5000), "5kbps");
}

TEST(StandardBitRates, EveryEntryTimingGivesItsRate) {
    const int rates[] = {1000000, 800000, 500000, 400000, 250000, 200000, 125000, 100000, 50000, 20000, 10000, 5000};
    const char* texts[] = {"1Mbps",   "800kbps", "500kbps", "400kbps", "250kbps", "200kbps",
                           "125kbps", "100kbps", "50kbps",  "20kbps",  "10kbps",  "5kbps"};
    ASSERT_EQ(STANDARD_BIT_RATES.size(), 12u);
    // Entry i must carry code i + 1, and its timing with sjw entry 0 must give its rate. For
    // example, 800kbps has 1 + 8 + 6 = 15 quanta, and 36000000 / (3 × 15) = 800000.
    for (int i = 0; i < 12; ++i) {
        const StandardBitRate r = *StandardBitRateAt(i);
        EXPECT_EQ(r.text, texts[i]);
        EXPECT_EQ(r.code, i + 1);
        EXPECT_EQ(ComputeCustomRate(0, r.bs1Entry, r.bs2Entry, r.prescaler), rates[i]) << r.text;
    }
    // Indices outside 0 to 11 give an empty result rather than an entry.
    EXPECT_FALSE(StandardBitRateAt(-1));
    EXPECT_FALSE(StandardBitRateAt(12));
}

TEST(StandardBitRates, EightHundredKbpsPutsItsEntriesInTheSelectors) {
    const StandardBitRate r = *StandardBitRateAt(1);
    // A standard entry's bs1 and bs2 fields are indices into the selector text lists, so the
    // 800kbps entry lands on the 8 and 6 quanta texts.
    EXPECT_EQ(BS1_ENTRY_TEXTS[static_cast<size_t>(r.bs1Entry)], "CAN_BS1_8tq");
    EXPECT_EQ(Bs2EntryTexts()[static_cast<size_t>(r.bs2Entry)], "CAN_BS1_6tq");
    EXPECT_EQ(r.prescaler, 3);
}

TEST(SelectorTexts, EntriesAsTheSelectorsShowThem) {
    EXPECT_EQ(SJW_ENTRY_TEXTS.front(), "CAN_SJW_1tq");
    EXPECT_EQ(SJW_ENTRY_TEXTS.back(), "CAN_SJW_4tq");
    ASSERT_EQ(BS1_ENTRY_TEXTS.size(), 16u);
    for (size_t k = 0; k < BS1_ENTRY_TEXTS.size(); ++k) {
        // Entry k reads k + 1 quanta; index 10 is checked against its exact stored text.
        const std::string expected = k == 10 ? "CAN_BS1_11q" : "CAN_BS1_" + std::to_string(k + 1) + "tq";
        EXPECT_EQ(BS1_ENTRY_TEXTS[k], expected);
    }
    ASSERT_EQ(Bs2EntryTexts().size(), 8u);
    EXPECT_EQ(Bs2EntryTexts().front(), "CAN_BS1_1tq");
    EXPECT_EQ(Bs2EntryTexts().back(), "CAN_BS1_8tq");
}

// Only the leading digits count, leading zeros included. A value below 1 or above 1024, text with
// no leading digit, or a number too large to hold is refused.
TEST(AcceptPrescaler, LeadingDigitsWithinOneTo1024) {
    EXPECT_EQ(AcceptPrescaler("0"), std::nullopt);
    EXPECT_EQ(AcceptPrescaler("1"), 1);
    EXPECT_EQ(AcceptPrescaler("1024"), 1024);
    EXPECT_EQ(AcceptPrescaler("1025"), std::nullopt);
    EXPECT_EQ(AcceptPrescaler(""), std::nullopt);
    EXPECT_EQ(AcceptPrescaler("abc"), std::nullopt);
    EXPECT_EQ(AcceptPrescaler("12abc"), 12);
    EXPECT_EQ(AcceptPrescaler("0012"), 12);
    EXPECT_EQ(AcceptPrescaler("99999999999999999999999"), std::nullopt);
}

// previous is the field text before the edit, typed is what the user left in it, shown is what the
// field must display afterwards, and accepted is the prescaler taken, if any.
struct PrescalerEditCase {
    const char* name;
    const char* previous;
    const char* typed;
    const char* shown;
    std::optional<int> accepted;
};

class PrescalerEditTest : public testing::TestWithParam<PrescalerEditCase> {};

TEST_P(PrescalerEditTest, RejectedValuesBringThePreviousTextBack) {
    const PrescalerDecision d = DecidePrescaler(GetParam().previous, GetParam().typed);
    EXPECT_EQ(d.text, GetParam().shown);
    EXPECT_EQ(d.accepted, GetParam().accepted);
}

// A rejected value puts the previous text back. An emptied field also shows the previous text, but
// yields a value only when that text is itself a valid prescaler, as "12" is and "abc" is not.
INSTANTIATE_TEST_SUITE_P(Edits, PrescalerEditTest,
                         testing::Values(PrescalerEditCase{"InRange", "12", "30", "30", 30},
                                         PrescalerEditCase{"AboveLimit", "102", "1025", "102", std::nullopt},
                                         PrescalerEditCase{"Zero", "12", "0", "12", std::nullopt},
                                         PrescalerEditCase{"EmptiedKeepsTheOldValue", "12", "", "12", 12},
                                         PrescalerEditCase{"EmptiedAfterText", "abc", "", "abc", std::nullopt},
                                         PrescalerEditCase{"AlwaysEmpty", "", "", "", std::nullopt}),
                         test::CaseName());

// Stored text passes the same 1 to 1024 check, and anything that fails falls back to
// DEFAULT_PRESCALER instead of being refused.
TEST(StartUpPrescaler, StoredTextOutsideTheRangeGivesTheDefault) {
    EXPECT_EQ(StartUpPrescaler("600"), 600);
    EXPECT_EQ(StartUpPrescaler("12"), 12);
    EXPECT_EQ(StartUpPrescaler("abc"), DEFAULT_PRESCALER);
    EXPECT_EQ(StartUpPrescaler("2000"), DEFAULT_PRESCALER);
    EXPECT_EQ(StartUpPrescaler(""), DEFAULT_PRESCALER);
}

// The sample point is (1 + bs1 + 1) / (1 + bs1 + 1 + bs2 + 1), with an entry that has no selection
// counting zero, printed to one decimal.
TEST(SamplePoint, PerCentWithOneDecimal) {
    EXPECT_EQ(SamplePointText(7, 2), "75.0%");     // 9 of 12
    EXPECT_EQ(SamplePointText(5, 4), "58.3%");     // 7 of 12
    EXPECT_EQ(SamplePointText(0, 0), "66.7%");     // 2 of 3, rounded
    EXPECT_EQ(SamplePointText(15, 7), "68.0%");    // 17 of 25
    EXPECT_EQ(SamplePointText(-1, -1), "100.0%");  // no selections
}

// Stored entries outside a selector are pulled to its nearest end: 0 to 15 for bs1, 0 to 7 for
// bs2.
TEST(StoredSegmentEntries, ClampedIntoTheSelectors) {
    EXPECT_EQ(ClampBs1Entry(0), 0);
    EXPECT_EQ(ClampBs1Entry(15), 15);
    EXPECT_EQ(ClampBs1Entry(16), 15);
    EXPECT_EQ(ClampBs1Entry(-3), 0);
    EXPECT_EQ(ClampBs2Entry(7), 7);
    EXPECT_EQ(ClampBs2Entry(8), 7);
    EXPECT_EQ(ClampBs2Entry(5), 5);
}

// Only an exact match of all three values maps back to an entry. (7, 4, 3) differs from the
// 800kbps timing (7, 5, 3) in bs2, and (5, 4, 13) matches no entry, so both give the default.
TEST(StandardEntryForTiming, FindsTheEntryWithTheSameTiming) {
    for (int i = 0; i < 12; ++i) {
        const StandardBitRate r = *StandardBitRateAt(i);
        EXPECT_EQ(StandardEntryForTiming(r.bs1Entry, r.bs2Entry, r.prescaler), i) << r.text;
    }
    EXPECT_EQ(StandardEntryForTiming(5, 4, 13), DEFAULT_STANDARD_ENTRY);
    EXPECT_EQ(StandardEntryForTiming(7, 4, 3), DEFAULT_STANDARD_ENTRY);
    EXPECT_EQ(StandardBitRateAt(DEFAULT_STANDARD_ENTRY)->text, "250kbps");
}

}  // namespace
}  // namespace tovrin
