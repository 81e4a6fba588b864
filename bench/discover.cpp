// SPDX-License-Identifier: GPL-3.0-or-later
// Signal discovery: accuracy and speed on a generated bus of --messages messages (200)
// with --frames frames each (20000), laid out the way real networks are (--seed picks
// one). Prints
//   frames=N seconds=X f1=... signedness=... counters=... checksums=...
// where seconds is the CPU time taking the frames in and finding the signals, and a line
// per kind of signal. --misses N lists the true and found signals of the first messages
// where something was missed; --log FILE also writes the generated frames there as a
// candump log, for timing tovrin-cli discover on it.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/signal_discovery.h"
#include "logs/candump_log_writer.h"
#include "support/discovery_score.h"
#include "support/process_census.h"
#include "support/synthetic_bus.h"

using namespace tovrin;

namespace {

const char* TextOption(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const int messages = test::PositiveOption(argc, argv, "--messages", 200);
    const int frames = test::PositiveOption(argc, argv, "--frames", 20000);
    const int seed = test::PositiveOption(argc, argv, "--seed", 1);
    const int misses = test::PositiveOption(argc, argv, "--misses", 1) - 1;  // "--misses 1" keeps none

    const std::vector<test::SyntheticMessage> layouts = test::GenerateLayouts({messages, static_cast<uint64_t>(seed)});
    // Made before timing: the figures are discovery's, not the generator's.
    std::vector<FrameEvent> log;
    log.reserve(static_cast<size_t>(messages) * static_cast<size_t>(frames));
    test::SyntheticBus bus(layouts, frames, static_cast<uint64_t>(seed));
    test::DiscoveryScorer scorer;
    for (FrameEvent event; bus.Next(event);) {
        log.push_back(event);
        scorer.Take(event);
    }

    const double start = test::CpuSecondsUsed();
    SignalDiscovery discovery;
    for (const FrameEvent& event : log) discovery.Take(event);
    const std::vector<DiscoveredMessage> found = discovery.Discover();
    const double seconds = test::CpuSecondsUsed() - start;

    const test::DiscoveryScore score = scorer.Score(layouts, found, static_cast<size_t>(misses));
    std::printf("frames=%zu seconds=%.2f f1=%.3f signedness=%.3f counters=%.3f checksums=%.3f\n", log.size(), seconds,
                score.F1(), score.Signedness(), score.CounterRecall(), score.ChecksumRecall());
    std::printf("frames_per_second=%.0f precision=%.3f recall=%.3f signals=%zu found=%zu exact=%zu\n",
                static_cast<double>(log.size()) / seconds, score.Precision(), score.Recall(), score.varying,
                score.found, score.exact);
    for (size_t kind = 0; kind < score.byKind.size(); ++kind)
        std::printf("kind=%s signals=%zu exact=%zu recall=%.3f\n",
                    test::SyntheticKindName(static_cast<test::SyntheticKind>(kind)), score.byKind[kind].varying,
                    score.byKind[kind].exact,
                    score.byKind[kind].varying ? static_cast<double>(score.byKind[kind].exact) /
                                                     static_cast<double>(score.byKind[kind].varying)
                                               : 1.0);
    for (const std::string& line : score.misses) std::printf("%s\n", line.c_str());
    if (const char* path = TextOption(argc, argv, "--log")) {
        std::ofstream out(path, std::ios::binary);
        for (const FrameEvent& event : log) out << CandumpLine(event, false) << '\n';
    }
    return 0;
}
