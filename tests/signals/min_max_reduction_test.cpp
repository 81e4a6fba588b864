/*
 * Tests ReduceMinMax, which thins a time-ordered list of points over a time range into the
 * smallest and largest value of each column, kept in time order, plus the points just outside the
 * range that lead the lines to its edges. A table of small cases fixes the output exactly,
 * covering NaN gaps, empty columns and degenerate ranges. A long random walk is then checked
 * column by column against a brute-force minimum and maximum.
 */
#include "signals/min_max_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace tovrin {
namespace {

// Prints each point as time:value using %g.
std::string Text(const std::vector<PlotPoint>& points) {
    std::string out;
    for (const PlotPoint& p : points) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%g:%g ", p.time, p.value);
        out += buffer;
    }
    return out;
}

// Worked first case: the columns are 3 wide over 0 to 6. Column one holds 1, 5 and 3, so it keeps
// 0:1 and 1:5. Column two holds 9, -2 and 4, so it keeps 3:9 and 4:-2, each pair in time order
// rather than minimum first.
TEST(MinMaxReduction, KeepsTheExtremesOfEachColumnInTheirOrder) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::vector<PlotPoint> points;
        double from, to;
        int columns;
        const char* expected;
    } const cases[] = {
        {"two columns, maximum before minimum in the second", {{0, 1}, {1, 5}, {2, 3}, {3, 9}, {4, -2}, {5, 4}}, 0, 6, 2,
         "0:1 1:5 3:9 4:-2 "},
        {"one point per column stays one point", {{0, 1}, {1, 2}, {2, 3}}, 0, 3, 3, "0:1 1:2 2:3 "},
        {"points just outside the range lead the lines to its edges", {{0, 7}, {10, 1}, {11, 2}, {20, 8}}, 5, 15, 1,
         "0:7 10:1 11:2 20:8 "},
        {"a point on the range's end belongs to the last column", {{0, 1}, {2, 5}}, 0, 2, 2, "0:1 2:5 "},
        {"empty columns are skipped", {{0, 1}, {9, 2}}, 0, 10, 10, "0:1 9:2 "},
        {"NaN values are gaps, not extremes", {{0, 1}, {1, nan}, {2, 3}}, 0, 3, 1, "0:1 2:3 "},
        {"a column of NaN only draws nothing", {{0, nan}}, 0, 1, 1, ""},
        {"no points", {}, 0, 1, 4, ""},
        {"a range of no width", {{0, 1}}, 1, 1, 4, ""},
        {"no columns", {{0, 1}}, 0, 1, 0, ""},
    };
    // out is reused across cases, so each call must leave only its own case's points in it.
    std::vector<PlotPoint> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReduceMinMax(c.points, c.from, c.to, c.columns, out);
        EXPECT_EQ(Text(out), c.expected);
    }
}

// Against a brute-force walk over each column of a long random history.
TEST(MinMaxReduction, AgreesWithEveryColumnsMinimumAndMaximum) {
    // A fixed seed makes the history the same on every run.
    std::mt19937_64 random(3);
    std::normal_distribution<double> step(0, 1);
    std::vector<PlotPoint> points;
    double time = 0, value = 0;
    for (int i = 0; i < 100000; ++i) {
        time += 0.001 * (1 + static_cast<double>(random() % 3));  // uneven spacing
        value += step(random);
        points.push_back({time, value});
    }
    // The history is about 200 s long (100000 steps of 1 to 3 ms), so the range 30 to 170 has
    // points on both sides of it.
    const double from = 30, to = 170;
    const int columns = 700;
    std::vector<PlotPoint> out;
    ReduceMinMax(points, from, to, columns, out);
    // At most two points per column, plus one point on each side of the range.
    ASSERT_LE(out.size(), 2u * columns + 2);
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i - 1].time, out[i].time);

    const double width = (to - from) / columns;
    for (int column = 0; column < columns; ++column) {
        double low = INFINITY, high = -INFINITY, reducedLow = INFINITY, reducedHigh = -INFINITY;
        const double start = from + width * column, end = from + width * (column + 1);
        // Columns are half-open, but the last one also takes a point exactly at to, matching the
        // reducer's rule for the range's end.
        const auto inColumn = [&](const PlotPoint& p) { return p.time >= start && (p.time < end || column + 1 == columns) && p.time <= to; };
        for (const PlotPoint& p : points) {
            if (inColumn(p)) low = std::min(low, p.value), high = std::max(high, p.value);
        }
        for (const PlotPoint& p : out) {
            if (inColumn(p)) reducedLow = std::min(reducedLow, p.value), reducedHigh = std::max(reducedHigh, p.value);
        }
        // Exact equality holds because the reducer keeps original points and never computes new
        // values.
        ASSERT_EQ(reducedLow, low) << "column " << column;
        ASSERT_EQ(reducedHigh, high) << "column " << column;
    }
}

}  // namespace
}  // namespace tovrin
