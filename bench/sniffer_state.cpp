// SPDX-License-Identifier: GPL-3.0-or-later
// The sniffer's state at full bus load: 2,048 identifiers, --frames frames (default
// 10 million) with a byte counting and others at random, fed to the sniffer and the heat
// map; then a redraw's rows. Prints nanoseconds per frame and the frames a second one
// core takes, against the 21,300 frames a second of a full bus of the shortest frames.
#include <cstdio>
#include <random>
#include <vector>

#include "analysis/bit_heat_map.h"
#include "analysis/sniffer_state.h"
#include "support/process_census.h"

using namespace tovrin;

int main(int argc, char** argv) {
    const int frames = test::PositiveOption(argc, argv, "--frames", 10'000'000);
    constexpr uint32_t IDENTIFIERS = 2048;
    std::mt19937_64 random(1);
    std::vector<FrameEvent> events(1 << 16);
    for (size_t i = 0; i < events.size(); ++i) {
        FrameEvent& event = events[i];
        event.frame.id = static_cast<uint32_t>(i % IDENTIFIERS);
        event.frame.format = event.frame.id >= 0x800 ? FrameFormat::Extended : FrameFormat::Standard;
        event.frame.length = event.frame.carried = 8;
        const uint64_t bits = random();
        for (int b = 0; b < 8; ++b) event.frame.data[static_cast<size_t>(b)] = static_cast<uint8_t>(bits >> (8 * b));
        event.frame.data[0] = static_cast<uint8_t>(i / IDENTIFIERS);  // a counter
        event.frame.data[7] &= 0x01;                                  // a bit that seldom changes
    }
    SnifferState sniffer;
    BitHeatMap heat;
    const int64_t start = 1'796'997'807'000'000;
    const double before = test::CpuSecondsUsed();
    for (int i = 0; i < frames; ++i) {
        FrameEvent& event = events[static_cast<size_t>(i) & (events.size() - 1)];
        event.epochMicros = start + static_cast<int64_t>(i) * 47;  // 21,300 frames a second
        sniffer.Take(event);
        heat.Take(event);
    }
    const double seconds = test::CpuSecondsUsed() - before;
    const double redrawStart = test::CpuSecondsUsed();
    size_t rows = 0;
    for (int i = 0; i < 100; ++i)
        rows += sniffer.Rows(start + static_cast<int64_t>(frames) * 47, SnifferOrder::Rate).size();
    const double redrawMs = (test::CpuSecondsUsed() - redrawStart) * 1e3 / 100;
    std::printf("identifiers=%zu frames=%d ns_per_frame=%.1f frames_per_second=%.0f redraw_rows=%zu redraw_ms=%.2f\n",
                sniffer.Identifiers(), frames, seconds * 1e9 / frames, frames / seconds, rows / 100, redrawMs);
    return 0;
}
