// SPDX-License-Identifier: GPL-3.0-or-later
// Any double, written as text, reads back to the very same bits (NaNs only as NaN).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    const double value = std::bit_cast<double>(bits);
    const std::string text = tovrin::ShortestText(value);
    const double back = std::strtod(text.c_str(), nullptr);
    if (std::isnan(value) ? !std::isnan(back) : std::bit_cast<uint64_t>(back) != bits) __builtin_trap();
    if (text.size() > 26) __builtin_trap();  // "-2.2250738585072014e-308" is the longest
    return 0;
}
