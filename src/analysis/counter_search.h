// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/found_signal.h"
#include "analysis/word_series.h"

namespace tovrin {

// Fields of 2-16 varying bits, in either order, that step by one fixed amount from
// frame to frame modulo their highest value plus one and wrap round: rolling
// counters. Each is the widest such field at its least significant bit.
std::vector<FoundSignal> FindCounters(const WordSeries& series, uint64_t varying);

}  // namespace tovrin
