// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>

#include "frame/can_frame.h"
#include "signals/message_index.h"
#include "signals/signal_decoder.h"

namespace tovrin {

struct FrameSignals {
    const MessageDef* message = nullptr;  // none: the identifier is in no DBC
    std::span<const SignalValue> values;  // valid until the next Decode
};

// The message of a frame and the signals its bytes carry; a remote frame carries none.
class FrameSignalDecoder {
public:
    explicit FrameSignalDecoder(const MessageIndex& messages) : m_messages(messages) {}
    FrameSignals Decode(const CanFrame& frame);

private:
    const MessageIndex& m_messages;
    SignalDecoder m_decoder;
};

}  // namespace tovrin
