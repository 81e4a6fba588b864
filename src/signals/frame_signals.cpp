// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/frame_signals.h"

namespace tovrin {

FrameSignals FrameSignalDecoder::Decode(const CanFrame& frame) {
    const MessageDef* message = m_messages.Find(frame.id, frame.extended());
    if (!message) return {};
    // A remote frame is decoded with length 0, so every signal that needs a byte of data is left
    // out.
    return {message, m_decoder.Decode(*message, frame.data.data(), frame.remote() ? 0 : frame.carried)};
}

}  // namespace tovrin
