// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/statistics_texts.h"

#include "app/statistics_columns.h"

namespace tovrin {
namespace {

// Picked by position, so the order must match StatisticsColumn's values.
constexpr BilingualText kHeadings[] = {
    {"标识符", "Identifier"},        {"帧数", "Count"},
    {"速率 (Hz)", "Rate (Hz)"},      {"周期均值 (ms)", "Cycle mean (ms)"},
    {"周期最小 (ms)", "Min (ms)"},   {"周期最大 (ms)", "Max (ms)"},
    {"周期标准差 (ms)", "Std (ms)"}, {"负载 (%)", "Load (%)"},
    {"最后数据", "Last data"},
};
// Checks only the count, nine; a swapped heading still passes.
static_assert(std::size(kHeadings) == STATISTICS_COLUMNS, "a heading per column");

}  // namespace

// Spans the static array, so it stays valid for the whole run.
std::span<const BilingualText> StatisticsHeadings() { return kHeadings; }

}  // namespace tovrin
