// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "analysis/bus_load.h"
#include "analysis/id_statistics.h"

namespace tovrin::cli {

// What stats prints, as text lines or as one JSON object per line.
class StatsOutput {
public:
    // "text" or "json"; UsageError for another name.
    explicit StatsOutput(std::string_view format);

    // "t=12.000 frames=1523 load_pct=37.42 peak_pct=41.08"
    std::string IntervalLine(const LoadInterval& interval) const;
    // The whole run in one line (text only): frames, span, average and peak load.
    std::string TotalLine(const BusLoad& load) const;
    // A table with a heading, or one object per identifier.
    std::string IdLines(const std::vector<IdSummary>& ids) const;

private:
    bool m_json;
};

}  // namespace tovrin::cli
