// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_summary.h"

#include "signals/signal_watch.h"

namespace tovrin {

// After the message name, one line is written per value in the order given. The unit follows after
// a space only when it is set.
std::string SignalSummary(const MessageDef& message, std::span<const SignalValue> values) {
    std::string text = message.name;
    for (const SignalValue& value : values) {
        text += '\n' + value.signal->name + " = " + ValueText(value);
        if (!value.signal->unit.empty()) text += ' ' + value.signal->unit;
        text += " (raw " + RawText(value) + ')';
    }
    return text;
}

}  // namespace tovrin
