// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "analysis/bit_field.h"
#include "analysis/word_series.h"

namespace tovrin {

// Whether a field holds two's complement numbers. A signed value that crosses zero
// moves between the bottom and the top of the unsigned range the short way round; an
// unsigned one crosses the middle instead. A field that only jumps is signed when its
// values lie closer together read as signed than read as unsigned.
bool LooksSigned(const WordSeries& series, const BitField& field);

}  // namespace tovrin
