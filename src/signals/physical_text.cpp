// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/physical_text.h"

namespace tovrin {

std::string PhysicalText(const SignalValue& value) {
    const SignalDef& signal = *value.signal;
    // A float kind, or any factor or offset, goes through the double.
    if (signal.kind != ValueKind::Integer || signal.factor != 1 || signal.offset != 0)
        return ShortestText(value.physical);
    // raw holds the sign-extended bits, so a signed signal whose bits are all ones prints "-1".
    return signal.isSigned ? std::to_string(static_cast<int64_t>(value.raw)) : std::to_string(value.raw);
}

}  // namespace tovrin
