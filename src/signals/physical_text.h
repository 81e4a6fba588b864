// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "signals/signal_decoder.h"

namespace tovrin {

// The shortest decimal that reads back as the same double ("1250", "0.1", "1e+20");
// "nan", "inf" or "-inf" for what is not a finite number.
std::string ShortestNumberText(double value);

// A signal's physical value as ShortestNumberText writes it, except that an integer
// signal without factor or offset keeps all 64 bits of its raw value, which a double
// cannot ("18446744073709551615").
std::string PhysicalText(const SignalValue& value);

}  // namespace tovrin
