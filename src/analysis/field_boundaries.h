// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/bit_field.h"
#include "analysis/word_series.h"

namespace tovrin {

// Splits the given positions of a message into fields, walking each reading from its
// least significant bit: a bit continues the field below it when its flips are that
// field's carries (the field moves the short way when it flips) or when it changes only
// when the field does; otherwise a new field starts. Where the two readings split a
// stretch of bits differently, the one that joins more is taken: a join across bytes is
// only seen in the order that is right.
std::vector<BitField> FindFieldBoundaries(const WordSeries& series, uint64_t positions);

}  // namespace tovrin
