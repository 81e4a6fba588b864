// SPDX-License-Identifier: GPL-3.0-or-later
// The sniffer's state fed frame by frame with the frames' own times: bytes, changed
// bits and their fading, notches, counts, rates, cycle times, filters and order.
#include <gtest/gtest.h>

#include "analysis/sniffer_state.h"
#include "support/can_frames.h"

namespace tovrin {
namespace {

constexpr int64_t SECOND = 1'000'000;
constexpr int64_t START = 1'796'997'807 * SECOND;

FrameEvent At(int64_t micros, uint32_t id, const Bytes& data, FrameFormat format = FrameFormat::Standard) {
    FrameEvent event;
    event.epochMicros = START + micros;
    event.frame = test::MakeFrame(id, format, FrameType::Data, data);
    return event;
}

TEST(SnifferState, ChangedBitsShowForASecondAndFade) {
    SnifferState sniffer;
    sniffer.Take(At(0, 0x100, {0x00, 0x00}));
    sniffer.Take(At(SECOND / 2, 0x100, {0x81, 0x00}));  // bits 0 and 7 change
    sniffer.Take(At(SECOND, 0x100, {0x81, 0x02}));      // bit 9 changes
    const auto rowAt = [&](int64_t micros) { return sniffer.Rows(START + micros, SnifferOrder::Id).at(0); };
    EXPECT_EQ(rowAt(SECOND).changedBits, 0x281u);
    EXPECT_EQ(rowAt(SECOND + SECOND / 2 - 1).changedBits, 0x281u);
    EXPECT_EQ(rowAt(SECOND + SECOND / 2).changedBits, 0x200u);  // a second after bits 0 and 7
    EXPECT_EQ(rowAt(2 * SECOND).changedBits, 0u);

    const auto grid = sniffer.Grid(0x100, false, START + SECOND + SECOND / 4);
    EXPECT_TRUE(grid[0].value);
    EXPECT_FALSE(grid[1].value);
    EXPECT_DOUBLE_EQ(grid[0].fade, 0.25);
    EXPECT_DOUBLE_EQ(grid[9].fade, 0.75);
    EXPECT_DOUBLE_EQ(grid[1].fade, 0);
    const SnifferRow row = rowAt(SECOND);
    EXPECT_EQ(row.length, 2);
    EXPECT_EQ(row.data[0], 0x81);
    EXPECT_EQ(row.data[1], 0x02);
    EXPECT_EQ(row.count, 3u);
}

// Notching hides the bits changing now; later changes of other bits still show.
TEST(SnifferState, NotchedBitsNoLongerShowAsChanged) {
    SnifferState sniffer;
    for (int i = 0; i < 20; ++i) sniffer.Take(At(i * SECOND / 10, 0x200, {static_cast<uint8_t>(i & 3), 0}));
    const int64_t now = START + 2 * SECOND;
    EXPECT_EQ(sniffer.Rows(now, SnifferOrder::Id)[0].changedBits, 0x3u);
    sniffer.Notch(now);
    EXPECT_EQ(sniffer.Rows(now, SnifferOrder::Id)[0].changedBits, 0u);
    sniffer.Take(At(2 * SECOND, 0x200, {0x00, 0x10}));
    const auto rows = sniffer.Rows(now, SnifferOrder::Id);
    EXPECT_EQ(rows[0].changedBits, 0x1000u);
    const auto grid = sniffer.Grid(0x200, false, now);
    EXPECT_TRUE(grid[0].notched);
    EXPECT_DOUBLE_EQ(grid[0].fade, 0);
    sniffer.ClearNotches();
    EXPECT_EQ(sniffer.Rows(now, SnifferOrder::Id)[0].changedBits, 0x1003u);
}

// A row's notch and un-notch leave the other identifiers, the standard one with the
// same number among them, as they were.
TEST(SnifferState, NotchesOfOneIdentifierLeaveTheOthers) {
    SnifferState sniffer;
    for (const FrameFormat format : {FrameFormat::Standard, FrameFormat::Extended}) {
        sniffer.Take(At(0, 0x300, {0x00}, format));
        sniffer.Take(At(1, 0x300, {0x0F}, format));
    }
    const int64_t now = START + 2;
    const auto changed = [&] {
        std::vector<uint64_t> bits;
        for (const SnifferRow& row : sniffer.Rows(now, SnifferOrder::Id)) bits.push_back(row.changedBits);
        return bits;
    };
    sniffer.Notch(0x300, true, now);
    EXPECT_EQ(changed(), (std::vector<uint64_t>{0x0F, 0}));
    sniffer.Notch(0x300, false, now);
    EXPECT_EQ(changed(), (std::vector<uint64_t>{0, 0}));
    sniffer.ClearNotches(0x300, true);
    EXPECT_EQ(changed(), (std::vector<uint64_t>{0, 0x0F}));
    EXPECT_FALSE(sniffer.Grid(0x300, true, now)[0].notched);
    EXPECT_TRUE(sniffer.Grid(0x300, false, now)[0].notched);
    sniffer.ClearNotches(0x301, false);  // not seen: nothing to do
}

TEST(SnifferState, RatesAndCycleTimesPerIdentifier) {
    SnifferState sniffer;
    for (int i = 0; i < 300; ++i) sniffer.Take(At(i * 10'000, 0x10, {1}));  // 100 Hz for 3 s
    for (int i = 0; i < 30; ++i) sniffer.Take(At(i * 100'000, 0x20, {2}));  // 10 Hz
    sniffer.Take(At(0, 0x30, {3}));                                         // once
    const auto rows = sniffer.Rows(START + 3 * SECOND, SnifferOrder::Rate);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 0x10u);
    EXPECT_DOUBLE_EQ(rows[0].rateHz, 100);
    EXPECT_NEAR(rows[0].cycleMs, 10, 1e-9);
    EXPECT_EQ(rows[1].id, 0x20u);
    EXPECT_DOUBLE_EQ(rows[1].rateHz, 10);
    EXPECT_NEAR(rows[1].cycleMs, 100, 1e-9);
    EXPECT_EQ(rows[2].id, 0x30u);
    EXPECT_DOUBLE_EQ(rows[2].rateHz, 0);
    EXPECT_DOUBLE_EQ(rows[2].cycleMs, 0);
    // Long after the last frame nothing is counted in the last second.
    EXPECT_DOUBLE_EQ(sniffer.Rows(START + 10 * SECOND, SnifferOrder::Id)[0].rateHz, 0);
}

TEST(SnifferState, FilterAndIdentifierOrder) {
    SnifferState sniffer;
    sniffer.Take(At(0, 0x300, {1}));
    sniffer.Take(At(0, 0x100, {1}, FrameFormat::Extended));
    sniffer.Take(At(0, 0x100, {1}));
    sniffer.Take(At(0, 0x7FF, {1}));
    const auto ids = [&] {
        std::vector<std::string> texts;
        for (const SnifferRow& row : sniffer.Rows(START, SnifferOrder::Id))
            texts.push_back(std::to_string(row.id) + (row.extended ? "x" : ""));
        return texts;
    };
    EXPECT_EQ(ids(), (std::vector<std::string>{"256", "768", "2047", "256x"}));
    sniffer.SetFilter(ParseIdFilter("100-300").filter);
    EXPECT_EQ(ids(), (std::vector<std::string>{"256", "768"}));
    sniffer.SetFilter(ParseIdFilter("00000100").filter);
    EXPECT_EQ(ids(), (std::vector<std::string>{"256x"}));
    EXPECT_EQ(sniffer.Identifiers(), 4u);
}

// A frame longer or shorter than the one before: the bytes that came or went changed.
TEST(SnifferState, ALengthChangeMarksTheBytesThatCameOrWent) {
    SnifferState sniffer;
    sniffer.Take(At(0, 0x1, {0xFF}));
    sniffer.Take(At(1, 0x1, {0xFF, 0x0F}));
    EXPECT_EQ(sniffer.Rows(START + 1, SnifferOrder::Id)[0].changedBits, 0x0F00u);
    sniffer.Take(At(2, 0x1, {}));
    const SnifferRow row = sniffer.Rows(START + 2, SnifferOrder::Id)[0];
    EXPECT_EQ(row.length, 0);
    EXPECT_EQ(row.changedBits, 0x0FFFu);
}

}  // namespace
}  // namespace tovrin
