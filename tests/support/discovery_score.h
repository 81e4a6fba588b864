// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analysis/signal_discovery.h"
#include "support/synthetic_bus.h"

namespace tovrin::test {

// How many of a kind's signals changed in the log, and how many discovery found exactly:
// the same bits, and the same order where they cross bytes.
struct KindScore {
    size_t varying = 0;
    size_t exact = 0;
};

struct DiscoveryScore {
    size_t varying = 0;  // true signals with a bit that changed
    size_t found = 0;    // signals discovery gave
    size_t exact = 0;
    std::array<KindScore, 5> byKind{};  // by SyntheticKind
    size_t valuesExact = 0, signednessRight = 0;
    size_t countersRight = 0;         // found exactly and taken for a counter
    size_t checksumsRight = 0;        // found exactly, with the algorithm and the bytes
    std::vector<std::string> misses;  // "id: true S8_16@1+ value", "id: found S8_8@1+ ..." for the first ones

    double Precision() const { return found ? static_cast<double>(exact) / static_cast<double>(found) : 0; }
    double Recall() const { return varying ? static_cast<double>(exact) / static_cast<double>(varying) : 0; }
    double F1() const;
    double Signedness() const;
    double CounterRecall() const;
    double ChecksumRecall() const;
};

// Scores discovery against the layouts the frames were made from; it sees the frames
// itself to know which signals changed.
class DiscoveryScorer {
public:
    void Take(const FrameEvent& event);
    DiscoveryScore Score(const std::vector<SyntheticMessage>& truth, const std::vector<DiscoveredMessage>& found,
                         size_t missesKept = 0) const;

private:
    struct Seen {
        uint64_t first = 0;
        uint64_t varying = 0;
        bool any = false;
    };
    std::map<uint64_t, Seen> m_seen;  // extended << 32 | id
};

const char* SyntheticKindName(SyntheticKind kind);

}  // namespace tovrin::test
