// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/physical_text.h"

#include <charconv>
#include <cmath>

namespace tovrin {

std::string ShortestNumberText(double value) {
    if (std::isnan(value)) return "nan";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string PhysicalText(const SignalValue& value) {
    const SignalDef& signal = *value.signal;
    if (signal.kind != ValueKind::Integer || signal.factor != 1 || signal.offset != 0)
        return ShortestNumberText(value.physical);
    return signal.isSigned ? std::to_string(static_cast<int64_t>(value.raw)) : std::to_string(value.raw);
}

}  // namespace tovrin
