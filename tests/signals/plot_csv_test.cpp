// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/plot_csv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tovrin {
namespace {

// Rows of both signals are merged by time, and the range includes both ends. A NaN value becomes
// an empty field, a name with a comma or quote is quoted with its quotes doubled, and numbers
// print in their short form, so 1e-7 becomes 1e-07.
TEST(PlotCsv, WritesThePointsOfTheRangeInTimeOrder) {
    SignalHistory speed, temperature;
    for (const auto& [t, v] : {std::pair{0.5, 10.0}, {1.0, 1250.125}, {2.0, 0.1}, {9.0, 7.0}}) speed.Append(t, v);
    for (const auto& [t, v] : {std::pair{1.0, -40.0}, {1.5, std::nan("")}, {3.0, 1e-7}}) temperature.Append(t, v);
    const PlottedSignal signals[] = {{"EngSpeed", "rpm", &speed}, {"Temp, \"oil\"", "°C", &temperature}};
    EXPECT_EQ(PlotCsv(signals, 1.0, 3.0).text,
              "time_s,signal,value,unit\n"
              "1,EngSpeed,1250.125,rpm\n"
              "1,\"Temp, \"\"oil\"\"\",-40,°C\n"
              "1.5,\"Temp, \"\"oil\"\"\",,°C\n"
              "2,EngSpeed,0.1,rpm\n"
              "3,\"Temp, \"\"oil\"\"\",1e-07,°C\n");
    // A range with no points gives the header alone.
    EXPECT_EQ(PlotCsv(signals, 20, 30).text, "time_s,signal,value,unit\n");
    EXPECT_FALSE(PlotCsv(signals, 0, 10).summarised);
}

// Older points kept only as extremes are written, and marked, as such.
TEST(PlotCsv, MarksTheRowsOfSummarisedData) {
    // Of the 96 points, the 32 newest (64 to 95) stay as written. Points 0 to 63 come out as two
    // min/max pairs: -1 at 5 and 50 at 9, then 1 at 32 and 7 at 40, keeping the first of equal
    // values. That makes 4 + 32 rows.
    SignalHistory history(SignalHistory::Limits{32, 4});
    for (int i = 0; i < 96; ++i) history.Append(i, i == 5 ? -1 : i == 9 ? 50 : i == 40 ? 7 : 1);
    ASSERT_FALSE(history.Summarised().empty());
    const PlottedSignal signals[] = {{"S", "V", &history}};
    const PlotCsvText csv = PlotCsv(signals, 0, 95);
    EXPECT_TRUE(csv.summarised);
    EXPECT_EQ(csv.rows, 4u + 32u);
    EXPECT_TRUE(
        csv.text.starts_with("time_s,signal,value,unit,summary\n"
                             "5,S,-1,V,min\n"
                             "9,S,50,V,max\n"
                             "32,S,1,V,min\n"
                             "40,S,7,V,max\n"
                             "64,S,1,V,\n"))
        << csv.text;
    EXPECT_TRUE(csv.text.ends_with("\n95,S,1,V,\n"));
    // A range lying only in the unsummarised points is not marked as summarised.
    EXPECT_FALSE(PlotCsv(signals, 64, 95).summarised);
}

}  // namespace
}  // namespace tovrin
