// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/id_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/bus_statistics.h"
#include "support/can_frames.h"
#include "support/hex.h"

namespace tovrin {
namespace {

constexpr int64_t T0 = 1796997807'000'000;

// Offsets are in milliseconds and become microseconds after T0, the frame events' time base.
FrameEvent At(int64_t millis, uint32_t id, bool extended, const char* data) {
    return {T0 + millis * 1000, test::MakeFrame(id, extended ? FrameFormat::Extended : FrameFormat::Standard,
                                                FrameType::Data, test::Hex(data))};
}

TEST(IdStatistics, CycleTimesRateLoadAndLastDataPerIdentifier) {
    BusStatistics statistics(500'000, 1'000'000);
    statistics.Add(At(0, 0x100, false, "01"));
    statistics.Add(At(0, 0x100, true, "AA"));  // the same number, extended: another identifier
    statistics.Add(At(10, 0x100, false, "02"));
    statistics.Add(At(20, 0x100, false, "03"));
    statistics.Add(At(40, 0x100, false, "04 05"));
    statistics.Add(At(80, 0x0FF, false, ""));

    // The expected order is 0x0FF, then 0x100 standard, then 0x100 extended, so the same number in
    // both formats gives two summaries.
    const std::vector<IdSummary> ids = statistics.IdSummaries();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].id, 0x0FFu);
    EXPECT_FALSE(ids[0].extended);
    EXPECT_FALSE(ids[0].cycle) << "one frame has no cycle";
    EXPECT_EQ(ids[1].id, 0x100u);
    EXPECT_FALSE(ids[1].extended);
    EXPECT_EQ(ids[2].id, 0x100u);
    EXPECT_TRUE(ids[2].extended);

    const IdSummary& cyclic = ids[1];
    EXPECT_EQ(cyclic.count, 4u);
    ASSERT_TRUE(cyclic.cycle);
    // The standard 0x100 frames at 0, 10, 20 and 40 ms leave gaps of 10, 10 and 20 ms. Their mean
    // is 40/3, about 13.33 ms, with a minimum of 10 and a maximum of 20.
    EXPECT_NEAR(cyclic.cycle->meanMs, 40.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(cyclic.cycle->minMs, 10);
    EXPECT_DOUBLE_EQ(cyclic.cycle->maxMs, 20);
    // Gaps 10, 10, 20: the population's deviation.
    EXPECT_NEAR(cyclic.cycle->stdMs, std::sqrt((2 * std::pow(10 - 40.0 / 3, 2) + std::pow(20 - 40.0 / 3, 2)) / 3),
                1e-9);
    // The rate divides this identifier's 4 frames by the 80 ms from the first frame to the last
    // frame on the bus (0x0FF at 80), giving 50 Hz. Its own 40 ms span would have given 100 Hz.
    EXPECT_NEAR(cyclic.rateHz, 4 / 0.080, 1e-9);
    // The last frame is the two-byte 04 05 one, so a frame's length and bytes travel with it.
    EXPECT_EQ(cyclic.last.frame.carried, 2);
    EXPECT_EQ(cyclic.last.frame.data[1], 0x05);

    // The identifiers' shares add up to the bus's average.
    double shares = 0;
    for (const IdSummary& id : ids) shares += id.loadPercent;
    // The per-identifier load percentages are expected to add up to the bus's average load, to
    // within rounding.
    EXPECT_NEAR(shares, statistics.Load().AveragePercent(), 1e-9);
    EXPECT_GT(shares, 0);
}

TEST(IdStatistics, ASingleMomentHasNoSpanAndSoNoRate) {
    BusStatistics statistics(500'000, 1'000'000);
    statistics.Add(At(0, 0x1, false, "00"));
    statistics.Add(At(0, 0x1, false, "00"));
    const std::vector<IdSummary> ids = statistics.IdSummaries();
    ASSERT_EQ(ids.size(), 1u);
    // Both frames share one instant, so the span is zero; rate and load come out as 0 rather than
    // a division by zero.
    EXPECT_EQ(ids[0].rateHz, 0);
    EXPECT_EQ(ids[0].loadPercent, 0);
    // Two frames still give one gap, of 0 ms, so the cycle exists with a mean of 0.
    ASSERT_TRUE(ids[0].cycle);
    EXPECT_EQ(ids[0].cycle->meanMs, 0);
}

}  // namespace
}  // namespace tovrin
