// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/id_slots.h"
#include "frame/frame_event.h"

namespace tovrin {

// The gaps between one identifier's frames, in milliseconds; the standard deviation
// is the population's, of the gaps seen.
struct CycleTimes {
    double meanMs = 0;
    double minMs = 0;
    double maxMs = 0;
    double stdMs = 0;
};

// What one identifier has done since the start.
struct IdSummary {
    uint32_t id = 0;
    bool extended = false;
    uint64_t count = 0;
    double rateHz = 0;                // frames over the span
    std::optional<CycleTimes> cycle;  // none before its second frame
    double loadPercent = 0;           // its share of the bus over the span
    FrameEvent last;                  // its latest frame
};

// Counts, cycle times and bits per identifier, frame by frame.
class IdStatistics {
public:
    void Add(const FrameEvent& event, uint32_t bits);

    // Standard identifiers first, each format in identifier order. Rates and loads are
    // over `spanSeconds` at the bit rate; with no span they are 0.
    std::vector<IdSummary> Summaries(double spanSeconds, uint32_t bitRate) const;
    size_t Size() const { return m_ids.size(); }

private:
    struct Tally {
        uint64_t count = 0;
        uint64_t bits = 0;
        // Running mean and sum of squared deviations of the gaps (Welford).
        double cycleMean = 0;
        double cycleSquares = 0;
        double cycleMin = 0;
        double cycleMax = 0;
        FrameEvent last;
    };

    IdSlots m_slots;
    std::vector<Tally> m_ids;
};

}  // namespace tovrin
