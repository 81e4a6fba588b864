// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>
#include <string>

#include "signals/signal_history.h"

namespace tovrin {

struct PlottedSignal {
    std::string name;
    std::string unit;
    const SignalHistory* history = nullptr;
};

struct PlotCsvText {
    std::string text;
    size_t rows = 0;
    bool summarised = false;  // some rows stand for older points kept only as extremes
};

// The points of [from, to] of every plotted signal as CSV, in time order (signals in
// their given order at equal times): a header "time_s,signal,value,unit", then one row
// per point. Values keep every digit they have; NaN is written as an empty value.
// Where the range reaches into a history's summarised past, the header has a fifth
// column "summary", which says "min" or "max" (or "min+max") on the rows of a stretch's
// extremes and is empty on rows of points kept as they came.
PlotCsvText PlotCsv(std::span<const PlottedSignal> plotted, double from, double to);

}  // namespace tovrin
