// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace tovrin {
namespace {

// Writes each point as time:value with %g and a trailing space, the form the expected strings use;
// an empty list gives an empty string.
std::string Text(const std::vector<PlotPoint>& points) {
    std::string out;
    for (const PlotPoint& p : points) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%g:%g ", p.time, p.value);
        out += buffer;
    }
    return out;
}

// Appends in the order given, so a case can feed a time that goes back.
SignalHistory HistoryOf(const std::vector<PlotPoint>& points) {
    SignalHistory history;
    for (const PlotPoint& p : points) history.Append(p.time, p.value);
    return history;
}

// Worked case: from 0 to 6 with two columns gives width 3. Column 0 has values 1, 5, 3, so its
// minimum 1 at time 0 comes before its maximum 5 at time 1. Column 1 has 9, -2, 4, so 9 at time 3
// comes before -2 at time 4.
TEST(SignalHistory, ReducesToTheExtremesOfEachColumnInTheirOrder) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::vector<PlotPoint> points;
        double from, to;
        int columns;
        const char* expected;
    } const cases[] = {
        {"two columns, maximum before minimum in the second",
         {{0, 1}, {1, 5}, {2, 3}, {3, 9}, {4, -2}, {5, 4}},
         0,
         6,
         2,
         "0:1 1:5 3:9 4:-2 "},
        {"one point per column stays one point", {{0, 1}, {1, 2}, {2, 3}}, 0, 3, 3, "0:1 1:2 2:3 "},
        {"points just outside the range lead the lines to its edges",
         {{0, 7}, {10, 1}, {11, 2}, {20, 8}},
         5,
         15,
         1,
         "0:7 10:1 11:2 20:8 "},
        {"a point on the range's end belongs to the last column", {{0, 1}, {2, 5}}, 0, 2, 2, "0:1 2:5 "},
        {"empty columns are skipped", {{0, 1}, {9, 2}}, 0, 10, 10, "0:1 9:2 "},
        {"NaN values are gaps, not extremes", {{0, 1}, {1, nan}, {2, 3}}, 0, 3, 1, "0:1 2:3 "},
        {"a column of NaN only draws nothing", {{0, nan}}, 0, 1, 1, ""},
        {"a time that goes back is taken as the last one", {{5, 1}, {3, 2}}, 0, 10, 1, "5:1 5:2 "},
        {"no points", {}, 0, 1, 4, ""},
        {"a range of no width", {{0, 1}}, 1, 1, 4, ""},
        {"no columns", {{0, 1}}, 0, 1, 0, ""},
    };
    // out is reused across cases, so each expected string also requires Reduce to drop what the
    // last case left.
    std::vector<PlotPoint> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryOf(c.points).Reduce(c.from, c.to, c.columns, out);
        EXPECT_EQ(Text(out), c.expected);
    }
}

// The limits start at the infinities, so a column with no non-NaN point reports low +inf and high
// -inf, and two such columns compare equal.
struct ColumnExtremes {
    double low = INFINITY, high = -INFINITY;
};

// The lowest and highest value among `points` (in time order) from `start` up to, not
// including, `end`.
ColumnExtremes Walk(std::span<const PlotPoint> points, double start, double end) {
    ColumnExtremes extremes;
    // lower_bound needs points sorted by time, which both the appended list and the reduced output
    // are.
    auto at = std::lower_bound(points.begin(), points.end(), start,
                               [](const PlotPoint& p, double time) { return p.time < time; });
    for (; at != points.end() && at->time < end; ++at) {
        if (std::isnan(at->value)) continue;
        extremes.low = std::min(extremes.low, at->value);
        extremes.high = std::max(extremes.high, at->value);
    }
    return extremes;
}

// Long random histories, against a walk over every point of each column.
class SignalHistoryColumns : public ::testing::Test {
protected:
    // Builds a 100000-point random walk whose times step by 0, 0.001 or 0.002 and where about one
    // value in 50 is NaN. The same points are kept in `points` for the brute-force walks.
    void SetUp() override {
        std::mt19937_64 random(3);
        std::normal_distribution<double> step(0, 1);
        double time = 0, value = 0;
        for (int i = 0; i < 100000; ++i) {
            time += 0.001 * static_cast<double>(random() % 3);  // uneven spacing, equal times too
            value += step(random);
            const double kept = random() % 50 == 0 ? std::nan("") : value;
            history.Append(time, kept);
            points.push_back({time, kept});
        }
    }

    struct View {
        double from, to;
        int columns;
    };

    // The reduced points: no more than the columns allow, in time order, each a point of
    // the history.
    std::vector<PlotPoint> Reduced(const View& view) {
        std::vector<PlotPoint> out;
        history.Reduce(view.from, view.to, view.columns, out);
        // At most two points per column, plus the two points just outside the range that lead the
        // line to its edges.
        EXPECT_LE(out.size(), 2u * view.columns + 2);
        for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1].time, out[i].time);
        for (const PlotPoint& p : out) {
            // Several points can share a time, so every point with the same time is tried before
            // the point is called foreign.
            const auto at = std::lower_bound(points.begin(), points.end(), p.time,
                                             [](const PlotPoint& q, double t) { return q.time < t; });
            bool found = false;
            for (auto it = at; it != points.end() && it->time == p.time && !found; ++it) {
                // NaN is matched by isnan on both sides, since NaN never equals NaN.
                found = it->value == p.value || (std::isnan(it->value) && std::isnan(p.value));
            }
            EXPECT_TRUE(found) << p.time << ":" << p.value << " is no point of the history";
        }
        return out;
    }

    SignalHistory history;
    std::vector<PlotPoint> points;  // as appended
};

TEST_F(SignalHistoryColumns, KeepEachNarrowColumnsExactExtremes) {
    // With a mean step of 0.001 s, 40 s over 700 columns gives columns about 0.057 s wide, roughly
    // 57 points each.
    for (const View& view : {View{30, 70, 700}, View{12.3456, 12.5, 900}, View{99, 140, 2000}}) {
        SCOPED_TRACE(std::to_string(view.from) + ".." + std::to_string(view.to));
        const std::vector<PlotPoint> out = Reduced(view);
        const double width = (view.to - view.from) / view.columns;
        for (int column = 0; column < view.columns; ++column) {
            const double start = view.from + width * column;
            // The last column's end is moved just past `to`, so a point exactly on `to` is counted
            // there, as Reduce does.
            const double end = column + 1 == view.columns ? std::nextafter(view.to, INFINITY) : start + width;
            const ColumnExtremes expected = Walk(points, start, end);
            const ColumnExtremes got = Walk(out, start, end);
            ASSERT_EQ(got.low, expected.low) << "column " << column;
            ASSERT_EQ(got.high, expected.high) << "column " << column;
        }
    }
}

// Wide columns take whole runs of points: a column's extremes may show up to a run's
// length beyond its edges, but never go missing.
TEST_F(SignalHistoryColumns, KeepEveryPeakOfWideColumnsWithinARun) {
    double runSpan = 0;
    // runSpan is the longest time covered by 33 consecutive points, the slack allowed around each
    // wide column.
    for (size_t i = 0; i + 32 < points.size(); ++i) runSpan = std::max(runSpan, points[i + 32].time - points[i].time);
    for (const View& view : {View{0, 100, 37}, View{-5, 200, 3}, View{20, 190, 500}}) {
        SCOPED_TRACE(std::to_string(view.from) + ".." + std::to_string(view.to));
        const std::vector<PlotPoint> out = Reduced(view);
        // Over the whole view, the lowest and highest values must match exactly even though
        // columns may blur.
        const ColumnExtremes whole = Walk(points, view.from, std::nextafter(view.to, INFINITY));
        const ColumnExtremes wholeReduced = Walk(out, view.from, std::nextafter(view.to, INFINITY));
        EXPECT_EQ(wholeReduced.low, whole.low);
        EXPECT_EQ(wholeReduced.high, whole.high);
        const double width = (view.to - view.from) / view.columns;
        for (int column = 0; column < view.columns; ++column) {
            const double start = view.from + width * column;
            const ColumnExtremes expected = Walk(points, start, start + width);
            // Within the column widened by runSpan on each side, the reduced points must reach at
            // least as low and as high as the column's own points.
            const ColumnExtremes got = Walk(out, start - runSpan, start + width + runSpan);
            ASSERT_LE(got.low, expected.low) << "column " << column;
            ASSERT_GE(got.high, expected.high) << "column " << column;
        }
    }
}

// A long run through a small history: the recent points stay as they came, the older
// ones shrink to extremes, memory stops growing, and no peak of any age goes missing.
TEST(SignalHistoryBounded, KeepsRecentPointsWholeAndEveryPeakOfTheSummarisedPast) {
    const SignalHistory::Limits limits{64, 8};
    SignalHistory history(limits);
    std::mt19937_64 random(7);
    std::vector<PlotPoint> points;
    size_t retainedMidway = 0;
    for (int i = 0; i < 20000; ++i) {
        // Two planted peaks, 1e6 at time 7.77 and -1e6 at time 123.45, lie far behind the recent
        // points, so only the summary can still hold them.
        const double value = i == 777 ? 1e6 : i == 12345 ? -1e6 : static_cast<double>(random() % 1000);
        history.Append(i * 0.01, value);
        points.push_back({i * 0.01, value});
        // Retained bytes taken halfway must equal the final figure, showing that memory stopped
        // growing.
        if (i == 10000) retainedMidway = history.RetainedBytes();
    }
    EXPECT_EQ(history.Count(), points.size());
    EXPECT_EQ(history.RetainedBytes(), retainedMidway);
    ASSERT_GE(history.Recent().size(), limits.recentPoints);
    EXPECT_LE(history.Summarised().size(), limits.stretches);
    const auto recent = history.Recent();
    EXPECT_TRUE(
        std::equal(recent.begin(), recent.end(), points.end() - static_cast<long>(recent.size()),
                   [](const PlotPoint& a, const PlotPoint& b) { return a.time == b.time && a.value == b.value; }));
    EXPECT_EQ(history.First()->time, 0);
    EXPECT_EQ(history.Latest()->value, points.back().value);

    std::vector<PlotPoint> out;
    const auto ordered = [&out] {
        for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1].time, out[i].time);
    };
    // The whole run: the extremes of every age are in the picture.
    history.Reduce(0, 200, 50, out);
    ordered();
    // 102 is two points for each of 50 columns plus the two edge points.
    EXPECT_LE(out.size(), 102u);
    EXPECT_EQ(Walk(out, 0, 200).high, 1e6);
    EXPECT_EQ(Walk(out, 0, 200).low, -1e6);
    // A zoom into the summarised past still shows the peak it holds.
    history.Reduce(7, 7.9, 50, out);
    ordered();
    EXPECT_EQ(Walk(out, 7, 7.9).high, 1e6);
    // The recent past, column by column, exactly.
    const double from = recent.front().time, to = points.back().time;
    history.Reduce(from, to, 20, out);
    ordered();
    const double width = (to - from) / 20;
    for (int column = 0; column < 20; ++column) {
        const double start = from + width * column;
        const double end = column + 1 == 20 ? std::nextafter(to, INFINITY) : start + width;
        ASSERT_EQ(Walk(out, start, end).low, Walk(points, start, end).low) << column;
        ASSERT_EQ(Walk(out, start, end).high, Walk(points, start, end).high) << column;
    }
}

TEST(SignalHistoryBounded, ReadsTheValueInForceAtATime) {
    SignalHistory history(SignalHistory::Limits{32, 4});
    // Values alternate: 10 at even times and 20 at odd times.
    for (int i = 0; i < 1000; ++i) history.Append(i, i % 2 == 0 ? 10.0 : 20.0);
    // Before the first point there is no value.
    EXPECT_FALSE(history.ValueAt(-1));
    EXPECT_EQ(history.ValueAt(998.5), 10.0);  // recent: the exact point before
    EXPECT_EQ(history.ValueAt(999), 20.0);
    EXPECT_EQ(history.ValueAt(5000), 20.0);  // the latest holds on
    ASSERT_FALSE(history.Summarised().empty());
    // In the summary a value is one of the stretch's extremes at or before the time.
    const std::optional<double> old = history.ValueAt(100.5);
    ASSERT_TRUE(old);
    EXPECT_TRUE(*old == 10.0 || *old == 20.0);
    // Time 0 is the first point, which the history still returns exactly.
    EXPECT_EQ(history.ValueAt(0), 10.0);
}

}  // namespace
}  // namespace tovrin
