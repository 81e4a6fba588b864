// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin {

// The shortest decimal that reads back as the same double: "110.8", not
// "110.80000000000001"; "-0" for a negative zero. Plain digits between a millionth and
// 1e16 ("0.0001", "100000", "9007199254740992") and wherever they are no longer than
// the exponent form ("1844674407370955264"); the exponent form beyond, where plain
// digits would only pile up zeros ("1e-07", "7.5e+20", "5e-324"). "nan", "inf" and
// "-inf" for what is not a finite number.
std::string ShortestText(double value);

}  // namespace tovrin
