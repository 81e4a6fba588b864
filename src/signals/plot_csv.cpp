// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/plot_csv.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "signals/physical_text.h"

namespace tovrin {
namespace {

// A field quoted when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Number(double value) { return std::isnan(value) ? "" : ShortestText(value); }

struct Row {
    PlotPoint point;
    size_t signal;
    const char* summary;  // empty for a point kept as it came
};

void AddSummarised(const SignalHistory& history, size_t signal, double from, double to, std::vector<Row>& rows) {
    for (const SummarisedStretch& stretch : history.Summarised()) {
        PlotPoint points[2];
        const int count = stretch.extremes.InOrder(points);
        for (int i = 0; i < count; ++i) {
            if (points[i].time < from || points[i].time > to) continue;
            const bool low =
                points[i].time == stretch.extremes.low.time && points[i].value == stretch.extremes.low.value;
            rows.push_back({points[i], signal, count == 1 ? "min+max" : low ? "min" : "max"});
        }
    }
}

}  // namespace

PlotCsvText PlotCsv(std::span<const PlottedSignal> plotted, double from, double to) {
    std::vector<Row> rows;
    for (size_t s = 0; s < plotted.size(); ++s) {
        AddSummarised(*plotted[s].history, s, from, to, rows);
        for (const PlotPoint& point : plotted[s].history->Recent()) {
            if (point.time >= from && point.time <= to) rows.push_back({point, s, ""});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.point.time < b.point.time; });
    std::vector<std::string> names, units;
    for (const PlottedSignal& signal : plotted) {
        names.push_back(CsvField(signal.name));
        units.push_back(CsvField(signal.unit));
    }
    PlotCsvText csv;
    csv.rows = rows.size();
    csv.summarised = std::any_of(rows.begin(), rows.end(), [](const Row& row) { return *row.summary != '\0'; });
    csv.text = csv.summarised ? "time_s,signal,value,unit,summary\n" : "time_s,signal,value,unit\n";
    for (const Row& row : rows) {
        csv.text +=
            Number(row.point.time) + ',' + names[row.signal] + ',' + Number(row.point.value) + ',' + units[row.signal];
        if (csv.summarised) csv.text += std::string(",") + row.summary;
        csv.text += '\n';
    }
    return csv;
}

}  // namespace tovrin
