// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_series.h"

namespace tovrin {

uint64_t WordSeries::VaryingPositions() const {
    uint64_t varying = 0;
    for (const uint64_t word : little) varying |= word ^ little.front();
    return varying;
}

}  // namespace tovrin
