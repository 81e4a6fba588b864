// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bus_load.h"

#include <gtest/gtest.h>

#include "analysis/bus_statistics.h"
#include "support/can_frames.h"
#include "support/hex.h"

namespace tovrin {
namespace {

constexpr int64_t SECOND = 1'000'000;
constexpr int64_t T0 = 1796997807 * SECOND;

FrameEvent At(int64_t micros, uint32_t id, const char* data, bool extended = false) {
    return {micros, test::MakeFrame(id, extended ? FrameFormat::Extended : FrameFormat::Standard, FrameType::Data,
                                    test::Hex(data))};
}

// An eight-byte standard frame with this data takes 112 bits on the wire, stuffing included. At
// 1000 such frames a second, that is 112,000 of the 500,000 bits a 500 kbit/s bus carries each
// second: 22.4 %.
TEST(BusLoad, ThousandFramesOfAHundredAndTwelveBitsAtHalfAMegabitIsTwentyTwoPointFourPercent) {
    BusStatistics statistics(500'000, SECOND);
    // One frame per millisecond for 3 s fills three one-second intervals with 1000 frames each.
    for (int i = 0; i < 3000; ++i) statistics.Add(At(T0 + i * 1000, 0x123, "11 22 33 44 55 66 77 88"));
    // The third interval is still open after the last frame at 2.999 s, so it must be closed by
    // hand before TakeClosed can return three.
    statistics.Load().CloseOpenInterval();
    const std::vector<LoadInterval> intervals = statistics.Load().TakeClosed();
    ASSERT_EQ(intervals.size(), 3u);
    for (size_t i = 0; i < intervals.size(); ++i) {
        EXPECT_DOUBLE_EQ(intervals[i].endSeconds, static_cast<double>(i + 1));
        EXPECT_EQ(intervals[i].frames, 1000u);
        EXPECT_EQ(intervals[i].bits, 112'000u);
        EXPECT_NEAR(intervals[i].loadPercent, 22.4, 1e-9);
    }
    // The average is over the span, first frame to last.
    EXPECT_NEAR(statistics.Load().AveragePercent(), 3000 * 112 * 100.0 / (500'000 * 2.999), 1e-9);
    EXPECT_TRUE(statistics.Load().TakeClosed().empty()) << "each interval is handed out once";
}

TEST(BusLoad, QuietIntervalsAreListedAndThePeakHoldsTheHighest) {
    // At 125,000 bit/s a one-second interval holds 125,000 bits, so adding that many fills it to
    // 100 % and half as many fills it to 50 %.
    BusLoad load(125'000, SECOND);
    load.Add(T0, 125'000);                  // 100 % in the first second
    load.Add(T0 + 3 * SECOND + 5, 62'500);  // 50 % in the fourth
    load.AdvanceTo(T0 + 4 * SECOND);        // which has ended by then
    const std::vector<LoadInterval> intervals = load.TakeClosed();
    // The two seconds with no frame are still listed, at 0 %.
    ASSERT_EQ(intervals.size(), 4u);
    const double loads[] = {100, 0, 0, 50};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(intervals[i].loadPercent, loads[i], 1e-9) << i;
        // peakPercent holds the highest load of any interval closed so far, so it stays at 100 in
        // every interval after the first.
        EXPECT_NEAR(intervals[i].peakPercent, 100, 1e-9) << i;
    }
    EXPECT_EQ(intervals[1].frames, 0u);
}

TEST(BusLoad, AGridStartedBeforeAnyFrameClosesOnTheClockAlone) {
    // These are quarter-second intervals counted from StartAt. By 0.999999 s the three ending at
    // 0.25, 0.5 and 0.75 s have closed. The fourth closes only when the clock reaches exactly 1 s.
    BusLoad load(500'000, 250'000);
    load.StartAt(T0);
    load.AdvanceTo(T0 + 999'999);
    EXPECT_EQ(load.TakeClosed().size(), 3u);
    load.AdvanceTo(T0 + SECOND);
    const std::vector<LoadInterval> fourth = load.TakeClosed();
    ASSERT_EQ(fourth.size(), 1u);
    EXPECT_DOUBLE_EQ(fourth[0].endSeconds, 1.0);
    load.CloseOpenInterval();
    EXPECT_TRUE(load.TakeClosed().empty()) << "an interval without frames is not closed early";
}

TEST(BusLoad, AClockJumpOfYearsListsAnHourOfSilenceNotEverySecond) {
    BusLoad load(500'000, SECOND);
    load.Add(T0, 100);
    // These are ten years of 365 days in microseconds. One interval per second would list over 300
    // million intervals, and the bound of 3700 allows for about an hour of them.
    const int64_t later = T0 + int64_t{10} * 365 * 24 * 3600 * SECOND;
    load.Add(later + SECOND / 2, 100);
    load.CloseOpenInterval();
    const std::vector<LoadInterval> intervals = load.TakeClosed();
    ASSERT_LT(intervals.size(), 3700u);
    // The last interval still lies on the grid that began at T0: the frame half a second past
    // later falls in the interval that ends a second after later.
    EXPECT_DOUBLE_EQ(intervals.back().endSeconds, static_cast<double>(later - T0) / SECOND + 1);
    EXPECT_EQ(intervals.back().frames, 1u);
}

TEST(BusLoad, AFrameFromBeforeTheIntervalUnderWayCountsInIt) {
    BusLoad load(500'000, SECOND);
    // The frame at 2 s opens the first interval. The frame at T0, added after it though earlier in
    // time, is counted there rather than starting intervals of its own.
    load.Add(T0 + 2 * SECOND, 100);
    load.Add(T0, 100);  // a log whose lines are out of order
    load.CloseOpenInterval();
    const std::vector<LoadInterval> intervals = load.TakeClosed();
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_EQ(intervals[0].frames, 2u);
}

}  // namespace
}  // namespace tovrin
