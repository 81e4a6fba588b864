// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cmath>

#include "signals/dbc_model.h"

namespace tovrin::gui {

// A signal whose values are whole numbers or named states holds each value until the
// next: drawn as steps. Any other is a quantity sampled from a curve: drawn as lines.
inline bool DrawsAsSteps(const SignalDef& signal) {
    const auto whole = [](double x) { return std::floor(x) == x; };
    return !signal.values.Empty() ||
           (signal.kind == ValueKind::Integer && whole(signal.factor) && whole(signal.offset));
}

}  // namespace tovrin::gui
