// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

#include "frame/can_frame.h"
#include "signals/dbc_model.h"

namespace tovrin {

// The raw bits of one signal of a frame of its message, sign extended, without
// decoding the others: none when the frame's bytes do not hold it or its multiplexor
// (and theirs, in turn) does not select it.
std::optional<uint64_t> ReadSignalRaw(const MessageDef& message, const SignalDef& signal, const CanFrame& frame);

}  // namespace tovrin
