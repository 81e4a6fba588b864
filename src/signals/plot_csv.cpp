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
    double time;
    size_t signal;
    double value;
};

}  // namespace

std::string PlotCsv(std::span<const PlottedSignal> plotted, double from, double to) {
    std::vector<Row> rows;
    for (size_t s = 0; s < plotted.size(); ++s) {
        for (const PlotPoint& point : plotted[s].history->Points()) {
            if (point.time >= from && point.time <= to) rows.push_back({point.time, s, point.value});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.time < b.time; });
    std::vector<std::string> names, units;
    for (const PlottedSignal& signal : plotted) {
        names.push_back(CsvField(signal.name));
        units.push_back(CsvField(signal.unit));
    }
    std::string out = "time_s,signal,value,unit\n";
    for (const Row& row : rows) {
        out += Number(row.time) + ',' + names[row.signal] + ',' + Number(row.value) + ',' + units[row.signal] + '\n';
    }
    return out;
}

}  // namespace tovrin
