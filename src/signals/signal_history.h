// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace tovrin {

struct PlotPoint {
    double time = 0;  // seconds
    double value = 0;
};

// The values one signal took over time, kept for plotting. Besides the points it keeps
// a summary of each run of 32 (its lowest and highest point and its last time), so that
// cutting a long history down to a plot's width reads the summaries, not the points.
class SignalHistory {
public:
    // Times never go back: an earlier time than the last is taken as the last.
    void Append(double time, double value);
    std::span<const PlotPoint> Points() const { return m_points; }

    // What a plot `columns` pixels wide can show of [from, to]: for each column the
    // lowest and the highest point in the order they came (one if they are the same),
    // so that peaks survive however long the history; and the last point before the
    // range and the first after it, so lines run on to the edges. Where columns hold
    // many runs, columns are read by whole runs, and a run across a column's edge
    // counts to both: a column may show a point up to a run beyond its edge, at that
    // point's own time, and no peak is lost. NaN values are gaps.
    // `out` is replaced and holds at most 2 * columns + 2 points.
    void Reduce(double from, double to, int columns, std::vector<PlotPoint>& out) const;

private:
    static constexpr size_t kRun = 32;
    static constexpr size_t kRunsPerCoarseColumn = 4;  // from here on columns take whole runs
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Extremes {
        double low = 0, high = 0;
        uint32_t lowIndex = kNone;  // kNone while every value seen was NaN
        uint32_t highIndex = kNone;

        void Include(uint32_t index, double value);
        void Merge(const Extremes& other);
    };
    struct Run {
        Extremes extremes;
        double lastTime = 0;
    };

    // The extremes of the points from `at` (moved on past them) up to `last` whose time
    // is before `boundary`; with `wholeRuns`, of the whole runs that end before it.
    Extremes TakeColumn(size_t& at, size_t last, double boundary, bool wholeRuns) const;
    void TakePoints(Extremes& extremes, size_t& at, size_t end, double boundary) const;

    std::vector<PlotPoint> m_points;
    std::vector<Run> m_runs;  // of points [32 k, 32 k + 32); the last may be partial
};

}  // namespace tovrin
