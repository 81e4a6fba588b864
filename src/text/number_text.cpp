// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/number_text.h"

#include <charconv>
#include <cmath>

namespace tovrin {
namespace {

// Below 1e16 a double holds every whole number, so plain digits stay honest.
constexpr double kPlainFrom = 1e-6;
constexpr double kPlainBelow = 1e16;

}  // namespace

std::string ShortestText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];  // every form written here stays under 30 characters
    const double size = std::fabs(value);
    const auto written = size >= kPlainFrom && size < kPlainBelow
                             ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                             : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace tovrin
