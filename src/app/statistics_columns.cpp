// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/statistics_columns.h"

#include <cstdio>

namespace tovrin {
namespace {

std::string Fixed(double value, int decimals) {
    char text[48];
    // The precision is passed as an argument: 12.34 with one decimal gives "12.3".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string IdentifierText(const IdSummary& row) {
    char text[16];
    std::snprintf(text, sizeof text, row.extended ? "%08X" : "%03X", row.id);
    return text;
}

std::string DataText(const CanFrame& frame) {
    std::string text;
    // Covers only the bytes the frame carries. Each byte gives two uppercase digits, spaced after
    // the first: {0x01, 0xAB} gives "01 AB".
    for (size_t i = 0; i < frame.carried; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", frame.data[i]);
        text += pair;
    }
    return text;
}

std::optional<double> CycleValue(const IdSummary& row, StatisticsColumn column) {
    // No cycle data means every cycle column is empty, or -1 when sorting.
    if (!row.cycle) return std::nullopt;
    switch (column) {
        case StatisticsColumn::CycleMean:
            return row.cycle->meanMs;
        case StatisticsColumn::CycleMin:
            return row.cycle->minMs;
        case StatisticsColumn::CycleMax:
            return row.cycle->maxMs;
        // Reached by CycleStd and by any column not named above.
        default:
            return row.cycle->stdMs;
    }
}

}  // namespace

std::string StatisticsCell(const IdSummary& row, StatisticsColumn column) {
    switch (column) {
        case StatisticsColumn::Identifier:
            return IdentifierText(row);
        case StatisticsColumn::Count:
            return std::to_string(row.count);
        case StatisticsColumn::Rate:
            return Fixed(row.rateHz, 1);
        case StatisticsColumn::Load:
            return Fixed(row.loadPercent, 2);
        case StatisticsColumn::LastData:
            return DataText(row.last.frame);
        // Reached by the four cycle columns; rows without cycle data get an empty cell.
        default: {
            const std::optional<double> cycle = CycleValue(row, column);
            return cycle ? Fixed(*cycle, 3) : std::string();
        }
    }
}

double StatisticsSortKey(const IdSummary& row, StatisticsColumn column) {
    switch (column) {
        case StatisticsColumn::Identifier:
            // Adding 2^32 puts every extended identifier above every standard one: standard 0x7FF
            // gives 2047, extended 0x1 gives 4294967297.
            return (row.extended ? 4294967296.0 : 0.0) + row.id;
        case StatisticsColumn::Count:
            return static_cast<double>(row.count);
        case StatisticsColumn::Rate:
            return row.rateHz;
        case StatisticsColumn::Load:
            return row.loadPercent;
        case StatisticsColumn::LastData:
            // Every row gets the same key, so this number does not order the column.
            return 0;
        default:
            // A missing cycle gives -1, below any real cycle time, so those rows sort first.
            return CycleValue(row, column).value_or(-1);
    }
}

}  // namespace tovrin
