// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_history.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

void SignalHistory::Extremes::Include(uint32_t index, double value) {
    if (std::isnan(value)) return;
    if (lowIndex == kNone || value < low) low = value, lowIndex = index;
    if (highIndex == kNone || value > high) high = value, highIndex = index;
}

void SignalHistory::Extremes::Merge(const Extremes& other) {
    if (other.lowIndex == kNone) return;
    if (lowIndex == kNone || other.low < low) low = other.low, lowIndex = other.lowIndex;
    if (highIndex == kNone || other.high > high) high = other.high, highIndex = other.highIndex;
}

void SignalHistory::Append(double time, double value) {
    if (!m_points.empty()) time = std::max(time, m_points.back().time);
    const auto index = static_cast<uint32_t>(m_points.size());
    m_points.push_back({time, value});
    if (index % kRun == 0) m_runs.emplace_back();
    m_runs.back().extremes.Include(index, value);
    m_runs.back().lastTime = time;
}

void SignalHistory::TakePoints(Extremes& extremes, size_t& at, size_t end, double boundary) const {
    for (; at < end && m_points[at].time < boundary; ++at)
        extremes.Include(static_cast<uint32_t>(at), m_points[at].value);
}

SignalHistory::Extremes SignalHistory::TakeColumn(size_t& at, size_t last, double boundary, bool wholeRuns) const {
    Extremes extremes;
    if (at % kRun != 0) TakePoints(extremes, at, std::min(last, (at / kRun + 1) * kRun), boundary);
    for (; at % kRun == 0 && at + kRun <= last && m_runs[at / kRun].lastTime < boundary; at += kRun) {
        extremes.Merge(m_runs[at / kRun].extremes);
    }
    if (!wholeRuns || at + kRun > last) {
        TakePoints(extremes, at, last, boundary);
    } else if (m_points[at].time < boundary) {
        // A run across the column's edge counts to both columns, so that neither loses
        // a peak; its points keep their own times.
        extremes.Merge(m_runs[at / kRun].extremes);
    }
    return extremes;
}

void SignalHistory::Reduce(double from, double to, int columns, std::vector<PlotPoint>& out) const {
    out.clear();
    if (columns <= 0 || !(from < to)) return;
    const auto first = std::lower_bound(m_points.begin(), m_points.end(), from,
                                        [](const PlotPoint& point, double time) { return point.time < time; });
    const auto end = std::upper_bound(first, m_points.end(), to,
                                      [](double time, const PlotPoint& point) { return time < point.time; });
    size_t at = static_cast<size_t>(first - m_points.begin());
    const size_t last = static_cast<size_t>(end - m_points.begin());
    if (at > 0) out.push_back(m_points[at - 1]);

    std::vector<uint32_t> chosen;
    chosen.reserve(2 * static_cast<size_t>(columns));
    const double width = (to - from) / columns;
    const bool wholeRuns = last - at >= static_cast<size_t>(columns) * kRun * kRunsPerCoarseColumn;
    for (int column = 0; column < columns && at < last; ++column) {
        // The last column takes the range's end point too.
        const double boundary = column + 1 < columns ? from + width * (column + 1) : INFINITY;
        const Extremes extremes = TakeColumn(at, last, boundary, wholeRuns);
        if (extremes.lowIndex == kNone) continue;
        chosen.push_back(extremes.lowIndex);
        chosen.push_back(extremes.highIndex);
    }
    // Columns that share a run may pick its points out of order, or the same point twice.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (const uint32_t index : chosen) out.push_back(m_points[index]);
    if (last < m_points.size()) out.push_back(m_points[last]);
}

}  // namespace tovrin
