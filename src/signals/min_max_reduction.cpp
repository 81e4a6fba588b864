/*
 * Thins a time-ordered point series for drawing. Binary searches bound the points inside [from,
 * to], and the range is split into equal-width columns. Each column gives its lowest and highest
 * non-NaN points in the order they came. The neighbours just outside the range are added at both
 * ends so lines reach the edges.
 */
#include "signals/min_max_reduction.h"

#include <algorithm>
#include <cmath>

namespace tovrin {
namespace {

bool Before(const PlotPoint& point, double time) { return point.time < time; }

}  // namespace

void ReduceMinMax(std::span<const PlotPoint> points, double from, double to, int columns, std::vector<PlotPoint>& out) {
    out.clear();
    if (columns <= 0 || !(from < to)) return;
    const auto first = std::lower_bound(points.begin(), points.end(), from, Before);
    const auto last = std::upper_bound(points.begin(), points.end(), to,
                                       [](double time, const PlotPoint& point) { return time < point.time; });
    if (first != points.begin()) out.push_back(*(first - 1));

    const double width = (to - from) / columns;
    auto at = first;
    for (int column = 0; column < columns && at != last; ++column) {
        // The last column ends exactly at `to` and takes every point up to `last`, so rounding in
        // from + width × columns cannot drop the final points.
        const double end = column + 1 == columns ? to : from + width * (column + 1);
        const PlotPoint* low = nullptr;
        const PlotPoint* high = nullptr;
        for (; at != last && (at->time < end || column + 1 == columns); ++at) {
            if (std::isnan(at->value)) continue;
            if (!low || at->value < low->value) low = &*at;
            if (!high || at->value > high->value) high = &*at;
        }
        if (!low) continue;
        if (low == high) {
            out.push_back(*low);
        } else {
            // The pointers point into one ordered array, so taking min and max of the pointers
            // emits the two extremes in time order. A high at 2.0 s and a low at 2.4 s come out
            // high first.
            out.push_back(*std::min(low, high));
            out.push_back(*std::max(low, high));
        }
    }
    if (last != points.end()) out.push_back(*last);
}

}  // namespace tovrin
