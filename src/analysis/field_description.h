// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "analysis/found_signal.h"
#include "analysis/word_series.h"

namespace tovrin {

// What a field found in a message's frames is: a flag (one bit), an enumeration (a
// few values held for many frames), or a value; its signedness, the range it took and
// the evidence.
FoundSignal DescribeField(const WordSeries& series, const BitField& field);

}  // namespace tovrin
