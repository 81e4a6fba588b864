// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/id_statistics.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

void IdStatistics::Add(const FrameEvent& event, uint32_t bits) {
    const IdSlots::Slot slot = m_slots.SlotOf(event.frame.id, event.frame.extended());
    if (slot.isNew) m_ids.emplace_back();
    Tally& tally = m_ids[slot.index];
    // The first frame has no gap before it; a cycle time is measured only from the second frame
    // on.
    if (tally.count > 0) {
        // Microseconds to milliseconds: frames 10 000 µs apart give a gap of 10.0.
        const double gap = static_cast<double>(event.epochMicros - tally.last.epochMicros) / 1e3;
        const uint64_t gaps = tally.count;  // this one included
        // The first gap seeds min and max, since their zero defaults would otherwise always win
        // the minimum.
        if (gaps == 1) {
            tally.cycleMin = tally.cycleMax = gap;
        } else {
            tally.cycleMin = std::min(tally.cycleMin, gap);
            tally.cycleMax = std::max(tally.cycleMax, gap);
        }
        // Welford's update: the mean moves by delta over the gap count, the squares grow by delta
        // times the distance to the new mean; gaps 10 then 12 give mean 11 and squares 2.
        const double delta = gap - tally.cycleMean;
        tally.cycleMean += delta / static_cast<double>(gaps);
        tally.cycleSquares += delta * (gap - tally.cycleMean);
    }
    ++tally.count;
    tally.bits += bits;
    tally.last = event;
}

std::vector<IdSummary> IdStatistics::Summaries(double spanSeconds, uint32_t bitRate) const {
    std::vector<IdSummary> summaries;
    summaries.reserve(m_ids.size());
    for (const Tally& tally : m_ids) {
        IdSummary summary;
        summary.id = tally.last.frame.id;
        summary.extended = tally.last.frame.extended();
        summary.count = tally.count;
        if (spanSeconds > 0) {
            summary.rateHz = static_cast<double>(tally.count) / spanSeconds;
            // Bits this identifier used over bits the bus could carry in the span: 5 000 bits in 1
            // s at 500 000 bit/s is 1 %.
            summary.loadPercent = static_cast<double>(tally.bits) * 100.0 / (bitRate * spanSeconds);
        }
        if (tally.count > 1) {
            // With count frames there are count - 1 gaps; the max with 0 keeps a tiny negative sum
            // from rounding out of the square root.
            const double gaps = static_cast<double>(tally.count - 1);
            summary.cycle = CycleTimes{tally.cycleMean, tally.cycleMin, tally.cycleMax,
                                       std::sqrt(std::max(0.0, tally.cycleSquares / gaps))};
        }
        summary.last = tally.last;
        summaries.push_back(summary);
    }
    std::sort(summaries.begin(), summaries.end(), [](const IdSummary& a, const IdSummary& b) {
        // When formats differ, a comes first only if b is the extended one, so standard
        // identifiers lead.
        return a.extended != b.extended ? b.extended : a.id < b.id;
    });
    return summaries;
}

}  // namespace tovrin
