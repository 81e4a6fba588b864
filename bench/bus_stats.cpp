// SPDX-License-Identifier: GPL-3.0-or-later
// Bus statistics cost: 10 million frames (--frames N) of 300 identifiers, standard and
// extended, every length, into the bus load and the per-identifier figures, on one
// core; and each frame's length on the wire alone. The mark to stay under is 100 ns a frame.
#include <cstdio>
#include <random>
#include <vector>

#include "analysis/bus_statistics.h"
#include "analysis/frame_bits.h"
#include "support/process_census.h"

using namespace tovrin;

namespace {

// 10,000 frames a second of 0 to 8 bytes: a 1 Mbit/s bus at about 90 %.
constexpr int64_t GAP_MICROS = 100;

std::vector<FrameEvent> MakeFrames(size_t count) {
    std::mt19937_64 random(3);
    std::vector<FrameEvent> frames(count);
    for (FrameEvent& event : frames) {
        const uint64_t draw = random();
        CanFrame& frame = event.frame;
        frame.format = draw % 3 == 0 ? FrameFormat::Extended : FrameFormat::Standard;
        frame.id = frame.extended() ? static_cast<uint32_t>(0x18DA0000 + (draw >> 8) % 100)
                                    : static_cast<uint32_t>((draw >> 8) % 200);
        frame.length = frame.carried = static_cast<uint8_t>((draw >> 20) % 9);
        const uint64_t bytes = random();
        for (int i = 0; i < frame.carried; ++i) frame.data[i] = static_cast<uint8_t>(bytes >> (8 * i));
    }
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    const long long count = test::PositiveOption(argc, argv, "--frames", 10'000'000);
    std::vector<FrameEvent> frames = MakeFrames(1 << 16);
    const size_t mask = frames.size() - 1;

    long long bits = 0;
    double start = test::CpuSecondsUsed();
    for (long long n = 0; n < count; ++n) bits += MeasureOnWire(frames[static_cast<size_t>(n) & mask].frame).totalBits;
    const double lengthSeconds = test::CpuSecondsUsed() - start;

    BusStatistics statistics(1'000'000, 1'000'000);
    int64_t micros = 1796997807'000'000;
    size_t intervals = 0;
    start = test::CpuSecondsUsed();
    for (long long n = 0; n < count; ++n) {
        FrameEvent& event = frames[static_cast<size_t>(n) & mask];
        event.epochMicros = micros += GAP_MICROS;
        statistics.Add(event);
        if ((n & 0xFFFF) == 0) intervals += statistics.Load().TakeClosed().size();
    }
    const double statsSeconds = test::CpuSecondsUsed() - start;
    intervals += statistics.Load().TakeClosed().size();

    std::printf("frame length: frames=%lld bits=%lld cpu_seconds=%.3f ns_per_frame=%.1f\n", count, bits, lengthSeconds,
                lengthSeconds * 1e9 / static_cast<double>(count));
    std::printf(
        "bus statistics: frames=%lld identifiers=%zu intervals=%zu average_load_pct=%.2f cpu_seconds=%.3f "
        "ns_per_frame=%.1f\n",
        count, statistics.IdSummaries().size(), intervals, statistics.Load().AveragePercent(), statsSeconds,
        statsSeconds * 1e9 / static_cast<double>(count));
    return 0;
}
