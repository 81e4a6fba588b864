// SPDX-License-Identifier: GPL-3.0-or-later
// What the Log view's Go to box takes: rows as the No column counts them, times of day
// as the Time column shows them, and a log that runs past midnight.
#include "app/log_go_to.h"

#include <gtest/gtest.h>

#include "support/utc_test.h"

namespace tovrin {
namespace {

TEST(LogGoTo, ReadsRowsAndTimesOfDayAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<uint64_t> row;
        std::optional<int64_t> micros;
    };
    // A row is counted from 1, as the No column shows it, and surrounding spaces are allowed. A
    // fraction after '.' or ':' is scaled to microseconds, so ".045" gives 45,000.
    const Case cases[] = {
        {"1", 0, std::nullopt},
        {" 100000000 ", 99'999'999, std::nullopt},
        {"14:03:27", std::nullopt, (14 * 3600 + 3 * 60 + 27) * 1'000'000LL},
        {"14:03:27.045", std::nullopt, (14 * 3600 + 3 * 60 + 27) * 1'000'000LL + 45'000},
        {"14:03:27:045", std::nullopt, (14 * 3600 + 3 * 60 + 27) * 1'000'000LL + 45'000},
        {"00:00:00.000001", std::nullopt, 1},
        {"23:59:59.999999", std::nullopt, 86'400'000'000LL - 1},
    };
    for (const Case& c : cases) {
        const std::optional<LogGoTo> goTo = ParseLogGoTo(c.text);
        ASSERT_TRUE(goTo) << c.text;
        EXPECT_EQ(goTo->row, c.row) << c.text;
        EXPECT_EQ(goTo->microsOfDay, c.micros) << c.text;
    }
    // Refused are row 0, signs, trailing letters, out-of-range hours or minutes, a one-digit hour,
    // an empty or seven-digit fraction, a comma, and a row number past uint64_t.
    for (const char* bad : {"", "0", "-3", "12a", "24:00:00", "12:60:00", "1:02:03", "12:03:27.", "12:03:27.1234567",
                            "12:03:27,5", "12:03:27:", "99999999999999999999"})
        EXPECT_FALSE(ParseLogGoTo(bad)) << bad;
}

class LogGoToTime : public test::UtcTest {};

TEST_F(LogGoToTime, FindsTheTimeOnTheLogsDayOrTheNext) {
    constexpr int64_t DAY = 86'400'000'000LL;
    constexpr int64_t START = 1796997807045123;  // 14:03:27.045123 UTC
    // Midnight of START's day, found by taking 14:03:27 and 45,123 µs off START.
    const int64_t startOfDay = START - (14 * 3600 + 3 * 60 + 27) * 1'000'000LL - 45'123;
    EXPECT_EQ(NextTimeOfDay(START, 15 * 3600 * 1'000'000LL), startOfDay + 15 * 3600 * 1'000'000LL);
    // A time equal to START's own time of day gives START itself, not a moment on the next day.
    EXPECT_EQ(NextTimeOfDay(START, (14 * 3600 + 3 * 60 + 27) * 1'000'000LL + 45'123), START);
    // 01:00 has already passed on that day, so it falls on the next one: startOfDay + DAY + one
    // hour.
    EXPECT_EQ(NextTimeOfDay(START, 3600 * 1'000'000LL), startOfDay + DAY + 3600 * 1'000'000LL);
}

}  // namespace
}  // namespace tovrin
