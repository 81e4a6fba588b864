// SPDX-License-Identifier: GPL-3.0-or-later
// The Sniffer view's cells and its clock, below the window.
#include <gtest/gtest.h>

#include "app/sniffer_cells.h"
#include "app/sniffer_clock.h"

namespace tovrin {
namespace {

TEST(SnifferCells, Texts) {
    EXPECT_EQ(SnifferIdText(0x7, false), "007");
    EXPECT_EQ(SnifferIdText(0x7FF, false), "7FF");
    EXPECT_EQ(SnifferIdText(0x7, true), "00000007");
    EXPECT_EQ(SnifferIdText(0x1FFFFFFF, true), "1FFFFFFF");

    SnifferRow row;
    row.data = {0x0A, 0xFF, 0x10, 0, 0, 0, 0, 0x99};
    row.length = 3;
    EXPECT_EQ(SnifferDataText(row), "0A FF 10");
    row.length = 0;
    EXPECT_EQ(SnifferDataText(row), "");
    row.length = 15;  // a remote frame's code beyond 8 shows the 8 bytes there are
    EXPECT_EQ(SnifferDataText(row), "0A FF 10 00 00 00 00 99");

    EXPECT_EQ(SnifferRateText(0), "0");
    EXPECT_EQ(SnifferRateText(21300), "21300");
    EXPECT_EQ(SnifferCycleText(0), "");
    EXPECT_EQ(SnifferCycleText(9.96), "10.0");
    EXPECT_EQ(SnifferCycleText(1000), "1000.0");
}

// The high digit of a byte holds bits 4-7 and comes first.
TEST(SnifferCells, EachDigitTakesTheFreshestOfItsBits) {
    std::array<SnifferBit, 64> grid{};
    grid[0].fade = 0.25;   // byte 0, low digit
    grid[3].fade = 0.5;    // same digit, fresher
    grid[7].fade = 1;      // byte 0, high digit
    grid[60].fade = 0.75;  // byte 7, high digit
    const auto fades = SnifferDigitFades(grid);
    EXPECT_DOUBLE_EQ(fades[0], 1);
    EXPECT_DOUBLE_EQ(fades[1], 0.5);
    EXPECT_DOUBLE_EQ(fades[14], 0.75);
    EXPECT_DOUBLE_EQ(fades[15], 0);
    EXPECT_DOUBLE_EQ(fades[2], 0);
}

TEST(SnifferCells, HeatIsChangesAgainstTheBusiestBit) {
    std::array<BitHeat, 64> cells{};
    EXPECT_EQ(SnifferHeat(cells), (std::array<double, 64>{}));  // nothing changed: all cold, no division by zero
    cells[3].changes = 40;
    cells[63].changes = 10;
    const auto heat = SnifferHeat(cells);
    EXPECT_DOUBLE_EQ(heat[3], 1);
    EXPECT_DOUBLE_EQ(heat[63], 0.25);
    EXPECT_DOUBLE_EQ(heat[0], 0);
}

// Live frames keep the computer's time; a log recorded long ago moves on from its own
// newest frame at the computer's pace, and jumps to the next frame's time when one comes.
TEST(SnifferClock, FollowsTheNewestFrameAndThenTheWallClock) {
    SnifferClock clock;
    EXPECT_EQ(clock.Now(5'000), 5'000);
    clock.Saw(1'000);
    EXPECT_EQ(clock.Now(100'000), 1'000);
    EXPECT_EQ(clock.Now(150'000), 51'000);
    clock.Saw(900);  // an older frame does not move the clock back
    EXPECT_EQ(clock.Now(200'000), 101'000);
    clock.Saw(400'000);
    EXPECT_EQ(clock.Now(210'000), 400'000);
    EXPECT_EQ(clock.Now(1'210'000), 1'400'000);
    clock.Clear();
    EXPECT_EQ(clock.Now(7), 7);
}

}  // namespace
}  // namespace tovrin
