// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>
#include <string>

#include "signals/signal_decoder.h"

namespace tovrin {

// A frame's message and signals, a line each, for a reader:
//   Gearbox
//   Gear = Drive (raw 3)
//   Temp = 21.5 degC (raw 63)
std::string SignalSummary(const MessageDef& message, std::span<const SignalValue> values);

}  // namespace tovrin
