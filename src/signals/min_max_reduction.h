#pragma once
#include <span>
#include <vector>

namespace tovrin {

struct PlotPoint {
    double time = 0;  // seconds
    double value = 0;
};

// Cuts a signal's history down to what a plot `columns` pixels wide can show: for each
// column of the time range [from, to], the lowest and the highest point in the order
// they came (one point if they are the same), so that peaks survive however long the
// history. The last point before the range and the first after it are kept too, so
// lines run on to the edges. `points` are in time order; NaN values are gaps. `out` is
// replaced and holds at most 2 * columns + 2 points.
void ReduceMinMax(std::span<const PlotPoint> points, double from, double to, int columns, std::vector<PlotPoint>& out);

}  // namespace tovrin
