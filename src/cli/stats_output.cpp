// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stats_output.h"

#include <cstdio>

#include "cli/cli_error.h"

namespace tovrin::cli {
namespace {

// Output longer than 255 characters is cut off by snprintf; every line built here stays well below
// that.
template <class... Values>
std::string Format(const char* format, Values... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

// Converts to the type %llu expects, whatever type uint64_t is on the platform.
unsigned long long Count(uint64_t value) { return static_cast<unsigned long long>(value); }

// Standard identifiers with three digits, extended ones with eight, as candump writes them.
std::string IdText(const IdSummary& id) { return Format(id.extended ? "%08X" : "%03X", id.id); }

// The four keys come without braces, to be spliced between the other keys of an identifier's
// object; without cycle times all four are null.
std::string CycleJson(const std::optional<CycleTimes>& cycle) {
    if (!cycle) return "\"cycle_ms_mean\":null,\"cycle_ms_min\":null,\"cycle_ms_max\":null,\"cycle_ms_std\":null";
    return Format("\"cycle_ms_mean\":%.3f,\"cycle_ms_min\":%.3f,\"cycle_ms_max\":%.3f,\"cycle_ms_std\":%.3f",
                  cycle->meanMs, cycle->minMs, cycle->maxMs, cycle->stdMs);
}

// Dashes stand right-aligned in the same widths as the numbers, so the table's columns stay in
// line.
std::string CycleColumns(const std::optional<CycleTimes>& cycle) {
    if (!cycle) return Format(" %14s %13s %13s %13s", "-", "-", "-", "-");
    return Format(" %14.3f %13.3f %13.3f %13.3f", cycle->meanMs, cycle->minMs, cycle->maxMs, cycle->stdMs);
}

}  // namespace

// Only the exact lower-case names are accepted; anything else throws before the object can be
// used.
StatsOutput::StatsOutput(std::string_view format) : m_json(format == "json") {
    if (format != "json" && format != "text")
        throw UsageError("--format takes text|json, not \"" + std::string(format) + "\"");
}

// Both forms carry the same four values, the time with three decimals and the loads with two.
std::string StatsOutput::IntervalLine(const LoadInterval& interval) const {
    return Format(m_json ? "{\"t\":%.3f,\"frames\":%llu,\"load_pct\":%.2f,\"peak_pct\":%.2f}\n"
                         : "t=%.3f frames=%llu load_pct=%.2f peak_pct=%.2f\n",
                  interval.endSeconds, Count(interval.frames), interval.loadPercent, interval.peakPercent);
}

std::string StatsOutput::TotalLine(const BusLoad& load) const {
    // JSON has no total line: the empty string adds nothing to the output.
    if (m_json) return {};
    return Format("total frames=%llu seconds=%.3f load_pct=%.2f peak_pct=%.2f bitrate=%u\n", Count(load.Frames()),
                  load.SpanSeconds(), load.AveragePercent(), load.PeakPercent(), load.BitRate());
}

std::string StatsOutput::IdLines(const std::vector<IdSummary>& ids) const {
    std::string lines;
    // The heading widths (8 left-aligned, then 10, 10, 14, 13, 13, 13, 9) match those of the row
    // formats below.
    if (!m_json)
        lines = Format("%-8s %10s %10s %14s %13s %13s %13s %9s\n", "id", "count", "rate_hz", "cycle_ms_mean",
                       "cycle_ms_min", "cycle_ms_max", "cycle_ms_std", "load_pct");
    for (const IdSummary& id : ids) {
        if (m_json) {
            // JSON gives the identifier as a decimal number where the table gives hex text: 0x123
            // is 291 here and "123" there.
            lines += Format("{\"id\":%u,\"ext\":%s,\"count\":%llu,\"rate_hz\":%.3f,", id.id,
                            id.extended ? "true" : "false", Count(id.count), id.rateHz) +
                     CycleJson(id.cycle) + Format(",\"load_pct\":%.3f}\n", id.loadPercent);
        } else {
            // The id is left-aligned in eight characters, which an extended identifier fills
            // exactly.
            lines += Format("%-8s %10llu %10.3f", IdText(id).c_str(), Count(id.count), id.rateHz) +
                     CycleColumns(id.cycle) + Format(" %9.3f\n", id.loadPercent);
        }
    }
    return lines;
}

}  // namespace tovrin::cli
