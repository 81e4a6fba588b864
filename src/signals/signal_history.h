// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tovrin {

struct PlotPoint {
    double time = 0;  // seconds
    double value = 0;
};

// The lowest and the highest point of a stretch of points, each at its own time.
struct PointExtremes {
    PlotPoint low, high;
    bool any = false;        // false while every value seen was NaN
    bool highFirst = false;  // the high point came before the low one

    void Include(const PlotPoint& point);
    void Merge(const PointExtremes& later);
    // The two points in the order they came; one when they are the same.
    int InOrder(PlotPoint (&out)[2]) const;
};

// A stretch of points known only by its extremes and the times it spans.
struct SummarisedStretch {
    PointExtremes extremes;
    double firstTime = 0, lastTime = 0;
};

// The values one signal took over time, kept for plotting in bounded memory: the recent
// points at full resolution, older ones as stretches known by their lowest and highest
// point. Besides the recent points it keeps the same summary of each run of 32, and of
// each group of 16 stretches, so that cutting a long history down to a plot's width reads
// the summaries, not the points.
class SignalHistory {
public:
    struct Limits {
        size_t recentPoints = size_t{1} << 17;  // kept at full resolution, at least; a multiple of 32
        size_t stretches = size_t{1} << 16;     // at most, for the older points
    };
    SignalHistory() : SignalHistory(Limits{}) {}
    explicit SignalHistory(Limits limits);

    // Times never go back: an earlier time than the last is taken as the last.
    void Append(double time, double value);

    size_t Count() const { return m_count; }  // every point appended
    std::optional<PlotPoint> First() const;
    std::optional<PlotPoint> Latest() const;
    // The value in force at `time`: that of the last point at or before it (in the
    // summarised past, the later of its stretch's extremes). None before the first point.
    std::optional<double> ValueAt(double time) const;

    std::span<const PlotPoint> Recent() const { return m_points; }               // at full resolution
    std::span<const SummarisedStretch> Summarised() const { return m_summary; }  // older, in time order
    size_t RetainedBytes() const;

    // What a plot `columns` pixels wide can show of [from, to]: for each column the
    // lowest and the highest point in the order they came (one if they are the same),
    // so that peaks survive however long the history; and the last point before the
    // range and the first after it, so lines run on to the edges. Where columns hold
    // many runs, and in the summarised past, columns are read by stretches: each of a
    // stretch's extremes goes to the column of its own time, so a column may miss a
    // value its neighbour's point stands for, but no peak is lost. NaN values are gaps.
    // `out` is replaced and holds at most 2 * columns + 2 points.
    void Reduce(double from, double to, int columns, std::vector<PlotPoint>& out) const;

private:
    static constexpr size_t kRun = 32;
    static constexpr size_t kRunsPerCoarseColumn = 4;  // from here on columns take whole runs
    static constexpr size_t kGroup = 16;               // stretches of the summary joined for wide views

    class Columns;
    void ReduceSummary(Columns& columns) const;
    void ReduceRecent(Columns& columns) const;
    // Moves the older half of the recent points into the summary.
    void Summarise();
    void AddToSummary(const SummarisedStretch& stretch);
    // Halves the summary by joining neighbours.
    void Coarsen();

    Limits m_limits;
    size_t m_count = 0;
    std::optional<PlotPoint> m_first;
    std::vector<PlotPoint> m_points;        // the recent ones
    std::vector<SummarisedStretch> m_runs;  // of m_points [32 k, 32 k + 32); the last may be partial
    std::vector<SummarisedStretch> m_summary;
    std::vector<SummarisedStretch> m_groups;  // of m_summary [16 k, 16 k + 16); the last may be partial
};

}  // namespace tovrin
