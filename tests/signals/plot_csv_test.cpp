// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/plot_csv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tovrin {
namespace {

TEST(PlotCsv, WritesThePointsOfTheRangeInTimeOrder) {
    SignalHistory speed, temperature;
    for (const auto& [t, v] : {std::pair{0.5, 10.0}, {1.0, 1250.125}, {2.0, 0.1}, {9.0, 7.0}}) speed.Append(t, v);
    for (const auto& [t, v] : {std::pair{1.0, -40.0}, {1.5, std::nan("")}, {3.0, 1e-7}}) temperature.Append(t, v);
    const PlottedSignal signals[] = {{"EngSpeed", "rpm", &speed}, {"Temp, \"oil\"", "°C", &temperature}};
    EXPECT_EQ(PlotCsv(signals, 1.0, 3.0),
              "time_s,signal,value,unit\n"
              "1,EngSpeed,1250.125,rpm\n"
              "1,\"Temp, \"\"oil\"\"\",-40,°C\n"
              "1.5,\"Temp, \"\"oil\"\"\",,°C\n"
              "2,EngSpeed,0.1,rpm\n"
              "3,\"Temp, \"\"oil\"\"\",1e-07,°C\n");
    EXPECT_EQ(PlotCsv(signals, 20, 30), "time_s,signal,value,unit\n");
}

}  // namespace
}  // namespace tovrin
