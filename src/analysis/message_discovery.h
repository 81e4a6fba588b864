// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "analysis/found_signal.h"
#include "analysis/word_series.h"

namespace tovrin {

// The signals of one message, found in its frames: checksums first, then counters, then
// the fields the other varying bits make. Bits that never change are left out. A field
// within one byte takes the order of the message's fields that cross bytes.
std::vector<FoundSignal> DiscoverSignals(const WordSeries& series);

}  // namespace tovrin
