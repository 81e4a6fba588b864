// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "analysis/id_statistics.h"

namespace tovrin {

enum class StatisticsColumn { Identifier, Count, Rate, CycleMean, CycleMin, CycleMax, CycleStd, Load, LastData };
inline constexpr int STATISTICS_COLUMNS = static_cast<int>(StatisticsColumn::LastData) + 1;

// A cell as the table shows it: identifiers in hex, three digits standard and eight
// extended; cycle times empty before an identifier's second frame.
std::string StatisticsCell(const IdSummary& row, StatisticsColumn column);
// What the column sorts by: numbers as numbers, standard identifiers before extended
// ones; rows without a cycle time sort first. The last data sorts as its text.
double StatisticsSortKey(const IdSummary& row, StatisticsColumn column);

}  // namespace tovrin
