// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/found_signal.h"
#include "analysis/word_series.h"

namespace tovrin {

// The bytes of a message that are a checksum (xor, sum, CRC-8 0x1D or 0x2F) of a run of
// its other bytes in every frame, with any start value and final xor. Among equally
// good readings the widest run wins, and of bytes that are each the xor of all the
// others the one that looks most random.
std::vector<FoundSignal> FindChecksums(const WordSeries& series, uint64_t varying);

}  // namespace tovrin
