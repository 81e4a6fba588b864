// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "analysis/frame_bits.h"
#include "app/statistics_board.h"
#include "app/statistics_columns.h"

namespace tovrin {
namespace {

// This is the start time in epoch microseconds; every event below is placed at an offset from it.
constexpr int64_t T0 = 1'700'000'000'000'000;

// Builds an event at micros carrying data bytes A0, A1, … in order, so a 3-byte frame carries A0
// A1 A2. Length and carried are both set to bytes.
FrameEvent Frame(uint32_t id, int64_t micros, bool extended = false, uint8_t bytes = 8) {
    FrameEvent event;
    event.epochMicros = micros;
    event.frame.id = id;
    event.frame.format = extended ? FrameFormat::Extended : FrameFormat::Standard;
    event.frame.length = event.frame.carried = bytes;
    for (uint8_t i = 0; i < bytes; ++i) event.frame.data[i] = static_cast<uint8_t>(0xA0 + i);
    return event;
}

// Every whole second becomes a point of the load's history at the second's end, with
// the load its frames' exact lengths give; the figures read the last whole second.
TEST(StatisticsBoard, LoadHistoryAndFiguresFollowTheIntervals) {
    // The bit rate of 500,000 bit/s is the base of every load figure.
    StatisticsBoard board(500'000);
    board.StartAt(T0);
    uint64_t bits = 0;
    // A hundred standard frames of 0x100 arrive every 10 ms, from 0 to 990 ms, all inside the
    // first second. bits adds up each frame's length on the wire as MeasureOnWire counts it.
    for (int i = 0; i < 100; ++i) {
        const FrameEvent event = Frame(0x100, T0 + i * 10'000);
        bits += static_cast<uint64_t>(MeasureOnWire(event.frame).totalBits);
        board.Take(event);
    }
    // One extended frame at 1.5 s is the only frame of the second second.
    board.Take(Frame(0x1ABCDEF0, T0 + 1'500'000, true));
    // Advancing to 2 s closes both seconds, so the history gets points at 1.0 and 2.0, counted in
    // seconds since StartAt.
    board.AdvanceTo(T0 + 2'000'000);

    const std::span<const PlotPoint> load = board.LoadHistory().Recent();
    ASSERT_EQ(load.size(), 2u);
    EXPECT_DOUBLE_EQ(load[0].time, 1.0);
    // Load is 100 × bits ÷ bit rate; for example, 12,000 bits in a second at 500,000 bit/s would
    // give 2.4 percent.
    EXPECT_DOUBLE_EQ(load[0].value, 100.0 * static_cast<double>(bits) / 500'000);
    EXPECT_DOUBLE_EQ(load[1].time, 2.0);
    const BusFigures figures = board.Figures();
    // frames counts all 101 since the start, framesPerSecond counts only the last whole second
    // with its one frame, and the peak is the busier first second.
    EXPECT_EQ(figures.frames, 101u);
    EXPECT_DOUBLE_EQ(figures.framesPerSecond, 1.0);
    EXPECT_DOUBLE_EQ(figures.peakPercent, load[0].value);
    EXPECT_EQ(figures.bitRate, 500'000u);
    // There are two identifiers, and entry 0 holds the hundred frames of 0x100.
    ASSERT_EQ(board.Identifiers().size(), 2u);
    EXPECT_EQ(board.Identifiers()[0].count, 100u);
}

// A plot keeps pointers to the histories: a restart empties them in place.
TEST(StatisticsBoard, RestartForgetsEverythingButKeepsTheHistoriesInPlace) {
    StatisticsBoard board(250'000);
    board.StartAt(T0);
    board.Take(Frame(0x100, T0 + 1));
    // This error sample is taken at 0.5 s with the flag Passive.
    board.TakeErrorSample({T0 + 500'000, 12, 130, ErrorFlag::Passive, 3});
    board.AdvanceTo(T0 + 1'000'000);
    ASSERT_EQ(board.ErrorFlagHistory().Count(), 1u);
    // Passive is plotted as the value 2.0, and the sample's time, 0.5 s after the start, becomes
    // the transmit-error point's time.
    EXPECT_DOUBLE_EQ(board.ErrorFlagHistory().Recent()[0].value, 2.0);
    EXPECT_DOUBLE_EQ(board.TransmitErrorHistory().Recent()[0].time, 0.5);
    // The address is kept to check that Restart leaves the history at the same place.
    const SignalHistory* load = &board.LoadHistory();

    // The restart uses a new bit rate of 1,000,000 and a new start 5 s after T0.
    board.Restart(1'000'000, T0 + 5'000'000);
    EXPECT_EQ(&board.LoadHistory(), load);
    EXPECT_EQ(board.LoadHistory().Count(), 0u);
    EXPECT_EQ(board.ErrorFlagHistory().Count(), 0u);
    EXPECT_FALSE(board.LastErrorSample());
    // The frame count goes back to zero and the figures take the new bit rate.
    EXPECT_EQ(board.Figures().frames, 0u);
    EXPECT_EQ(board.Figures().bitRate, 1'000'000u);
    board.Take(Frame(0x100, T0 + 5'100'000));
    board.AdvanceTo(T0 + 6'000'000);
    // The frame is 0.1 s after the restart. Advancing to 6 s closes the first second counted from
    // the restart, hence time 1.0 rather than 6.0.
    EXPECT_DOUBLE_EQ(board.LoadHistory().Recent()[0].time, 1.0);  // from the restart
}

// Checks the text of each column for a standard and an extended summary, and how their sort keys
// order them.
TEST(StatisticsColumns, CellsAndSortKeys) {
    IdSummary standard;
    standard.id = 0x7DF;
    standard.count = 12;
    standard.rateHz = 9.96;
    standard.loadPercent = 1.234;
    // These four cycle times appear as the mean, minimum, maximum and standard-deviation cells
    // below, each to three decimals.
    standard.cycle = CycleTimes{100.25, 99.5, 101.0, 0.4321};
    standard.last = Frame(0x7DF, 0, false, 3);
    IdSummary extended;
    extended.id = 0x5;
    extended.extended = true;
    extended.count = 1;
    // The extended summary has no cycle times and a frame with no data, so its cycle and data
    // cells are empty.
    extended.last = Frame(0x5, 0, true, 0);

    struct Case {
        StatisticsColumn column;
        const char* standard;
        const char* extended;
    };
    // Rate rounds to one decimal, so 9.96 gives 10.0; load rounds to two, so 1.234 gives 1.23. A
    // standard identifier shows three hex digits and an extended one shows eight.
    const Case cases[] = {
        {StatisticsColumn::Identifier, "7DF", "00000005"}, {StatisticsColumn::Count, "12", "1"},
        {StatisticsColumn::Rate, "10.0", "0.0"},           {StatisticsColumn::CycleMean, "100.250", ""},
        {StatisticsColumn::CycleMin, "99.500", ""},        {StatisticsColumn::CycleMax, "101.000", ""},
        {StatisticsColumn::CycleStd, "0.432", ""},         {StatisticsColumn::Load, "1.23", "0.00"},
        {StatisticsColumn::LastData, "A0 A1 A2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.column));
        EXPECT_EQ(StatisticsCell(standard, c.column), c.standard);
        EXPECT_EQ(StatisticsCell(extended, c.column), c.extended);
    }
    // Extended after standard whatever the number; no cycle time before any.
    EXPECT_LT(StatisticsSortKey(standard, StatisticsColumn::Identifier),
              StatisticsSortKey(extended, StatisticsColumn::Identifier));
    EXPECT_LT(StatisticsSortKey(extended, StatisticsColumn::CycleMin),
              StatisticsSortKey(standard, StatisticsColumn::CycleMin));
    // Count sorts by its number, so 12 is above 1.
    EXPECT_GT(StatisticsSortKey(standard, StatisticsColumn::Count),
              StatisticsSortKey(extended, StatisticsColumn::Count));
}

}  // namespace
}  // namespace tovrin
