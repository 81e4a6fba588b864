// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "signals/dbc_model.h"

namespace tovrin {

// A value typed for a signal: a physical number ("1250", "-3.5", "1e3") or one of the
// signal's value-table texts ("Drive").
struct SignalSetting {
    std::string_view name;
    std::string_view value;
};

struct EncodedFrame {
    std::vector<uint8_t> data;  // the message's length in bytes
    std::string error;          // empty when the frame was built
};

// Builds a message's data bytes from signal values, with the layout the decoder reads.
// Signals not named are raw 0. Fails, naming the signal, for a name the message does
// not have, a value the signal cannot hold, or a signal its multiplexor does not select.
EncodedFrame EncodeMessage(const MessageDef& message, std::span<const SignalSetting> settings);

}  // namespace tovrin
