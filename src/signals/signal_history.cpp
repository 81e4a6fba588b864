// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_history.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

// NaN is skipped, so `any` stays false while only NaN has come. Ties never replace an extreme, so
// the earliest of equal values is kept. For example, values 5, 2, 9 give low 2, then high 9, with
// highFirst false because the high was the last extreme replaced.
void PointExtremes::Include(const PlotPoint& point) {
    if (std::isnan(point.value)) return;
    if (!any) {
        low = high = point;
        any = true;
        highFirst = false;
    } else if (point.value < low.value) {
        low = point;
        highFirst = true;
    } else if (point.value > high.value) {
        high = point;
        highFirst = false;
    }
}

// `later` must cover times after this one. An extreme is taken from it only when strictly beyond
// the current one. If both are taken, its order holds. If only its low is taken, that low is now
// the later point, so highFirst becomes true. If only its high is taken, highFirst becomes false.
void PointExtremes::Merge(const PointExtremes& later) {
    if (!later.any) return;
    if (!any) {
        *this = later;
        return;
    }
    const bool lowLater = later.low.value < low.value;
    const bool highLater = later.high.value > high.value;
    if (lowLater) low = later.low;
    if (highLater) high = later.high;
    if (lowLater && highLater) {
        highFirst = later.highFirst;
    } else if (lowLater || highLater) {
        highFirst = lowLater;
    }
}

int PointExtremes::InOrder(PlotPoint (&out)[2]) const {
    out[0] = highFirst ? high : low;
    out[1] = highFirst ? low : high;
    // Returns 1 for a single point or constant values, since ties leave low and high as the same
    // first point.
    return low.time == high.time && low.value == high.value ? 1 : 2;
}

// The columns of a plot being filled, and the nearest points outside them.
class SignalHistory::Columns {
public:
    // For example, from 0 to 10 with 4 columns gives widths of 2.5 s.
    Columns(double from, double to, int count)
        : m_from(from), m_to(to), m_width((to - from) / count), m_columns(static_cast<size_t>(count)) {}

    double From() const { return m_from; }
    double To() const { return m_to; }
    size_t Count() const { return m_columns.size(); }

    void Offer(const PlotPoint& point) {
        if (point.time < m_from) {
            // The latest point before the range wins, the later of equal times included. After the
            // range, the earliest point wins.
            if (!m_before || point.time >= m_before->time) m_before = point;
        } else if (point.time > m_to) {
            if (!m_after || point.time < m_after->time) m_after = point;
        } else {
            m_columns[ColumnOf(point.time)].Include(point);
        }
    }
    // A stretch across a column's edge counts to both columns, so that neither loses its
    // peak; its points keep their own times. One over more columns gives each point to
    // the column of its time.
    void Offer(const SummarisedStretch& stretch) {
        const PointExtremes& extremes = stretch.extremes;
        if (!extremes.any) return;
        const size_t first = ColumnOf(std::clamp(stretch.firstTime, m_from, m_to));
        const size_t last = ColumnOf(std::clamp(stretch.lastTime, m_from, m_to));
        for (const PlotPoint& point : {extremes.low, extremes.high}) {
            // An extreme outside the range goes to the before or after slot. In a stretch over
            // more than two columns, each extreme goes to the column of its own time. Otherwise
            // both extremes go to both columns. When first equals last, including a point twice
            // changes nothing because ties do not replace.
            if (point.time < m_from || point.time > m_to || last > first + 1) {
                Offer(point);
            } else {
                m_columns[first].Include(point);
                m_columns[last].Include(point);
            }
        }
    }
    // Stretches in time order, all within the range: the column only moves on.
    void OfferAll(std::span<const SummarisedStretch> stretches) {
        if (stretches.empty()) return;
        // Stretches must start within the range and be in time order. A stretch ending in its
        // start column merges into that column. One ending in the next column merges into both. A
        // longer one falls back to Offer.
        size_t column = ColumnOf(stretches.front().firstTime);
        double end = EndOf(column);
        for (const SummarisedStretch& stretch : stretches) {
            while (stretch.firstTime >= end) end = EndOf(++column);
            if (stretch.lastTime < end) {
                m_columns[column].Merge(stretch.extremes);
            } else if (stretch.lastTime < EndOf(column + 1)) {
                m_columns[column].Merge(stretch.extremes);
                m_columns[column + 1].Merge(stretch.extremes);
            } else {
                Offer(stretch);
            }
        }
    }

    // Points in time order, all within the range: the column only moves on.
    void IncludeAll(std::span<const PlotPoint> points) {
        if (points.empty()) return;
        size_t column = ColumnOf(points.front().time);
        double end = EndOf(column);
        for (const PlotPoint& point : points) {
            while (point.time >= end) end = EndOf(++column);
            m_columns[column].Include(point);
        }
    }

    void Write(std::vector<PlotPoint>& out) const {
        PlotPoint pair[2];
        for (const PointExtremes& column : m_columns) {
            // Each column adds one or two points, in the order they came.
            if (column.any) out.insert(out.end(), pair, pair + column.InOrder(pair));
        }
        // Columns that share a stretch may hold its points out of order, or twice.
        std::stable_sort(out.begin(), out.end(),
                         [](const PlotPoint& a, const PlotPoint& b) { return a.time < b.time; });
        // The stable sort keeps column order for equal times. Consecutive points with equal time
        // and value, NaN counting as equal to NaN, are then dropped.
        out.erase(std::unique(out.begin(), out.end(),
                              [](const PlotPoint& a, const PlotPoint& b) {
                                  return a.time == b.time &&
                                         (a.value == b.value || (std::isnan(a.value) && std::isnan(b.value)));
                              }),
                  out.end());
        if (m_before) out.insert(out.begin(), *m_before);
        if (m_after) out.push_back(*m_after);
    }

private:
    double EndOf(size_t column) const {
        // The last column ends at infinity, so a time at m_to, or just past it after rounding,
        // stays in it.
        return column + 1 < m_columns.size() ? m_from + m_width * static_cast<double>(column + 1) : INFINITY;
    }
    // The column whose [start, end) holds the time, the last one taking the range's end.
    size_t ColumnOf(double time) const {
        const auto last = static_cast<long>(m_columns.size()) - 1;
        // Division only estimates the column. The loops move it to agree with the boundaries EndOf
        // gives. For example, with from 0 and width 0.1, time 0.3 divides to 2.999..., giving
        // column 2. The boundary 0.1 * 3 is 0.30000000000000004, so it stays in column 2, as
        // IncludeAll expects.
        long column = std::clamp(static_cast<long>((time - m_from) / m_width), 0L, last);
        while (column < last && time >= m_from + m_width * static_cast<double>(column + 1)) ++column;
        while (column > 0 && time < m_from + m_width * static_cast<double>(column)) --column;
        return static_cast<size_t>(column);
    }

    double m_from, m_to, m_width;
    std::vector<PointExtremes> m_columns;
    std::optional<PlotPoint> m_before, m_after;
};

SignalHistory::SignalHistory(Limits limits) : m_limits(limits) {
    // Rounds recentPoints down to a multiple of 32, with at least 32: 100 becomes 96, and 10
    // becomes 32. At least 2 stretches lets Coarsen halve the summary.
    m_limits.recentPoints = std::max(kRun, m_limits.recentPoints / kRun * kRun);
    m_limits.stretches = std::max<size_t>(2, m_limits.stretches);
}

void SignalHistory::Append(double time, double value) {
    // Because Summarise removes whole runs, m_points.size() stays aligned with runs, and a new run
    // starts every 32 points. Once there are 2 * recentPoints points, the older half is
    // summarised.
    if (!m_points.empty()) time = std::max(time, m_points.back().time);
    const PlotPoint point{time, value};
    if (!m_first) m_first = point;
    if (m_points.size() % kRun == 0) m_runs.push_back({{}, time, time});
    m_points.push_back(point);
    m_runs.back().extremes.Include(point);
    m_runs.back().lastTime = time;
    ++m_count;
    if (m_points.size() >= 2 * m_limits.recentPoints) Summarise();
}

void SignalHistory::Summarise() {
    const size_t runs = m_limits.recentPoints / kRun;
    // Takes the older half's runs, the first recentPoints / 32, in time order.
    for (size_t run = 0; run < runs; ++run) {
        // A run of NaN only leaves nothing to draw: the gap closes in the summary.
        if (!m_runs[run].extremes.any) continue;
        AddToSummary(m_runs[run]);
        if (m_summary.size() >= m_limits.stretches) Coarsen();
    }
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_limits.recentPoints));
    m_runs.erase(m_runs.begin(), m_runs.begin() + static_cast<std::ptrdiff_t>(runs));
}

void SignalHistory::AddToSummary(const SummarisedStretch& stretch) {
    // Every 16th stretch starts a new group. The others widen the last group's extremes and end
    // time.
    if (m_summary.size() % kGroup == 0) {
        m_groups.push_back(stretch);
    } else {
        m_groups.back().extremes.Merge(stretch.extremes);
        m_groups.back().lastTime = stretch.lastTime;
    }
    m_summary.push_back(stretch);
}

void SignalHistory::Coarsen() {
    size_t kept = 0;
    // Joins neighbours in place; an odd last stretch stays alone. For example, 65536 stretches
    // become 32768. The groups are then rebuilt by adding each joined stretch again, keeping the
    // capacity so later additions do not reallocate.
    for (size_t at = 0; at < m_summary.size(); at += 2) {
        SummarisedStretch joined = m_summary[at];
        if (at + 1 < m_summary.size()) {
            joined.extremes.Merge(m_summary[at + 1].extremes);
            joined.lastTime = m_summary[at + 1].lastTime;
        }
        m_summary[kept++] = joined;
    }
    m_summary.resize(kept);
    std::vector<SummarisedStretch> joined;
    joined.swap(m_summary);
    m_summary.reserve(joined.capacity());
    m_groups.clear();
    for (const SummarisedStretch& stretch : joined) AddToSummary(stretch);
}

std::optional<PlotPoint> SignalHistory::First() const { return m_first; }

std::optional<PlotPoint> SignalHistory::Latest() const {
    if (m_points.empty()) return std::nullopt;
    return m_points.back();
}

std::optional<double> SignalHistory::ValueAt(double time) const {
    if (!m_first || time < m_first->time) return std::nullopt;
    const auto byTime = [](double t, const PlotPoint& point) { return t < point.time; };
    // Within the recent points, the last point at or before `time` is found. Otherwise stretches
    // starting at or before `time` are searched newest first, taking the later extreme at or
    // before it. The first point is the last resort.
    if (!m_points.empty() && time >= m_points.front().time)
        return std::prev(std::upper_bound(m_points.begin(), m_points.end(), time, byTime))->value;
    auto stretch = std::upper_bound(m_summary.begin(), m_summary.end(), time,
                                    [](double t, const SummarisedStretch& s) { return t < s.firstTime; });
    for (; stretch != m_summary.begin(); --stretch) {
        PlotPoint points[2];
        const int count = std::prev(stretch)->extremes.InOrder(points);
        for (int i = count - 1; i >= 0; --i)
            if (points[i].time <= time) return points[i].value;
    }
    return m_first->value;
}

size_t SignalHistory::RetainedBytes() const {
    // Counts capacity, not size, because that is the memory held.
    return sizeof(*this) + m_points.capacity() * sizeof(PlotPoint) +
           (m_runs.capacity() + m_summary.capacity() + m_groups.capacity()) * sizeof(SummarisedStretch);
}

void SignalHistory::Reduce(double from, double to, int columns, std::vector<PlotPoint>& out) const {
    out.clear();
    if (columns <= 0 || !(from < to)) return;
    Columns filled(from, to, columns);
    // The summary is read before the recent points. Both feed the same columns and the same before
    // and after slots.
    ReduceSummary(filled);
    ReduceRecent(filled);
    filled.Write(out);
}

void SignalHistory::ReduceSummary(Columns& columns) const {
    // Starts at the first stretch ending at or after `from`. The one before it is offered, so its
    // points fill the slot before the range. The first stretch starting after `to` fills the slot
    // after it.
    auto stretch = std::lower_bound(m_summary.begin(), m_summary.end(), columns.From(),
                                    [](const SummarisedStretch& s, double t) { return s.lastTime < t; });
    if (stretch != m_summary.begin()) columns.Offer(*std::prev(stretch));
    for (; stretch != m_summary.end() && stretch->firstTime <= columns.To(); ++stretch) columns.Offer(*stretch);
    if (stretch != m_summary.end()) columns.Offer(*stretch);
}

void SignalHistory::ReduceRecent(Columns& columns) const {
    const auto begin = std::lower_bound(m_points.begin(), m_points.end(), columns.From(),
                                        [](const PlotPoint& point, double t) { return point.time < t; });
    const auto end = std::upper_bound(begin, m_points.end(), columns.To(),
                                      [](double t, const PlotPoint& point) { return t < point.time; });
    size_t at = static_cast<size_t>(begin - m_points.begin());
    const size_t last = static_cast<size_t>(end - m_points.begin());
    // A recent point competes with summary points for these slots. The latest before and the
    // earliest after win.
    if (at > 0) columns.Offer(m_points[at - 1]);
    if (last < m_points.size()) columns.Offer(m_points[last]);
    const auto walk = [&](size_t end) {
        columns.IncludeAll(std::span(m_points).subspan(at, end - at));
        at = end;
    };
    // Reads by runs once the range holds at least 4 runs per column; for 100 columns that is 12800
    // points. Points are walked singly up to the next run boundary (at 70 rounds up to 96), then
    // whole runs are read, then the remaining points.
    if (last - at >= columns.Count() * kRun * kRunsPerCoarseColumn) {
        walk(std::min(last, (at + kRun - 1) / kRun * kRun));
        const size_t runs = (last - at) / kRun;
        columns.OfferAll(std::span(m_runs).subspan(at / kRun, runs));
        at += runs * kRun;
    }
    walk(last);
}

}  // namespace tovrin
