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

// The points of [from, to] of every plotted signal as CSV, in time order (signals in
// their given order at equal times): a header "time_s,signal,value,unit", then one row
// per point. Values keep every digit they have; NaN is written as an empty value.
std::string PlotCsv(std::span<const PlottedSignal> plotted, double from, double to);

}  // namespace tovrin
