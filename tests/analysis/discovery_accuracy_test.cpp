// SPDX-License-Identifier: GPL-3.0-or-later
// Discovery on a generated bus laid out as real networks are: how many signals it finds
// exactly. The full measure (200 messages) is bench/discover; this is its guard.
#include <gtest/gtest.h>

#include <string>

#include "analysis/signal_discovery.h"
#include "support/discovery_score.h"
#include "support/synthetic_bus.h"

namespace tovrin {
namespace {

TEST(DiscoveryAccuracy, FindsMostSignalsExactlyAndEveryCounterAndChecksum) {
    const std::vector<test::SyntheticMessage> layouts = test::GenerateLayouts({.messages = 30, .seed = 2});
    test::SyntheticBus bus(layouts, 20000, 2);
    SignalDiscovery discovery;
    test::DiscoveryScorer scorer;
    for (FrameEvent event; bus.Next(event);) {
        discovery.Take(event);
        scorer.Take(event);
    }
    const test::DiscoveryScore score = scorer.Score(layouts, discovery.Discover(), 40);
    std::string misses;
    for (const std::string& line : score.misses) misses += line + "\n";
    EXPECT_GE(score.F1(), 0.9) << misses;
    EXPECT_GE(score.Signedness(), 0.97) << misses;
    EXPECT_GE(score.CounterRecall(), 0.95) << misses;
    EXPECT_GE(score.ChecksumRecall(), 0.95) << misses;
    // Enough of each kind that the figures mean something.
    EXPECT_GE(score.byKind[static_cast<size_t>(test::SyntheticKind::Counter)].varying, 5u);
    EXPECT_GE(score.byKind[static_cast<size_t>(test::SyntheticKind::Checksum)].varying, 5u);
}

}  // namespace
}  // namespace tovrin
