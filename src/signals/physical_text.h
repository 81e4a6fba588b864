// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "signals/signal_decoder.h"
#include "text/number_text.h"

namespace tovrin {

// A signal's physical value as ShortestText writes it, except that an integer
// signal without factor or offset keeps all 64 bits of its raw value, which a double
// cannot ("18446744073709551615").
std::string PhysicalText(const SignalValue& value);

}  // namespace tovrin
