// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/row_statistics.h"

#include <cstdio>

namespace tovrin {

RowStatistics WithNextFrame(const RowStatistics& before, int64_t previousEpochMicros, int64_t epochMicros) {
    // The earlier cycle is replaced, not averaged: arrivals at 1,000,000 and 1,020,000 µs give a
    // cycle of 20,000 µs.
    return {before.frames + 1, epochMicros - previousEpochMicros};
}

std::string StatisticsText(const RowStatistics& statistics, StatisticsColumn column) {
    if (column == StatisticsColumn::Count) return std::to_string(statistics.frames);
    // Before a second frame, the Cycle cell is empty.
    if (!statistics.cycleMicros) return {};
    char text[32];
    // Microseconds become milliseconds with one decimal: 20,000 µs shows as "20.0".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(*statistics.cycleMicros) / 1000.0);
    return text;
}

}  // namespace tovrin
