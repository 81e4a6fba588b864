// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/message_discovery.h"

#include <algorithm>
#include <bit>

#include "analysis/checksum_search.h"
#include "analysis/counter_search.h"
#include "analysis/field_boundaries.h"
#include "analysis/field_description.h"

namespace tovrin {
namespace {

// The union of the bit positions every found field covers, so later stages skip bits already
// claimed.
uint64_t PositionsOf(const std::vector<FoundSignal>& signals) {
    uint64_t positions = 0;
    for (const FoundSignal& signal : signals) positions |= signal.field.PositionMask();
    return positions;
}

// The order most fields that cross bytes take; Intel when none does.
ByteOrder UsualOrder(const std::vector<FoundSignal>& signals) {
    int motorola = 0, intel = 0;
    for (const FoundSignal& signal : signals) {
        // Fields within one byte cast no vote; a tie, including no votes at all, gives Intel.
        if (signal.field.InOneByte()) continue;
        (signal.field.order == ByteOrder::Motorola ? motorola : intel)++;
    }
    return motorola > intel ? ByteOrder::Motorola : ByteOrder::Intel;
}

}  // namespace

std::vector<FoundSignal> DiscoverSignals(const WordSeries& series) {
    std::vector<FoundSignal> found;
    // Fewer than two frames show no change, so nothing is looked for.
    if (series.Size() < 2) return found;
    uint64_t left = series.VaryingPositions();
    // Each stage sees only the varying bits earlier ones left: a checksum's bits are never taken
    // for a counter, nor a counter's for a plain field, so this order decides which reading wins.
    found = FindChecksums(series, left);
    left &= ~PositionsOf(found);
    const std::vector<FoundSignal> counters = FindCounters(series, left);
    found.insert(found.end(), counters.begin(), counters.end());
    left &= ~PositionsOf(counters);
    for (const BitField& field : FindFieldBoundaries(series, left)) found.push_back(DescribeField(series, field));

    const ByteOrder usual = UsualOrder(found);
    for (FoundSignal& signal : found)
        if (signal.field.InOneByte()) signal.field = signal.field.InOrder(usual);
    std::sort(found.begin(), found.end(), [](const FoundSignal& a, const FoundSignal& b) {
        // Signals are ordered by the lowest bit position their field covers, which countr_zero of
        // the position mask gives.
        return std::countr_zero(a.field.PositionMask()) < std::countr_zero(b.field.PositionMask());
    });
    return found;
}

}  // namespace tovrin
