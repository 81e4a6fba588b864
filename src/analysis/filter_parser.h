// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include <variant>

#include "analysis/filter_error.h"
#include "analysis/filter_tree.h"
#include "signals/dbc_set.h"

namespace tovrin {

// Reads a filter expression:
//   expr   := term (or term)*           term := factor (and factor)*
//   factor := not factor | ( expr ) | test
//   test   := field [& MASK] op value | field [& MASK] in value .. value | field & MASK
//           | ext | std | rtr | tx | rx | MESSAGE
//   field  := id | len | data[N] | data[N:M] | dt | MESSAGE.SIGNAL
// with && || ! for and or not. Keywords are case-blind; message and signal names are
// found as written, else case-blind. The messages come from `dbc`, which must outlive
// the tree; without it only the frame's own fields are known.
std::variant<FilterTree, FilterError> ParseFilter(std::string_view expression, const DbcSet* dbc);

}  // namespace tovrin
