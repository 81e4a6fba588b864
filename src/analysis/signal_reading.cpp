// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/signal_reading.h"

#include "signals/bit_layout.h"
#include "signals/signal_decoder.h"

namespace tovrin {
namespace {

std::optional<uint64_t> ReadRaw(const MessageDef& message, const SignalDef& signal, const CanFrame& frame,
                                const FrameWords& words) {
    // A signal with no layout, or one reaching past the bytes the frame carries, gives no value.
    if (!signal.layout || signal.layout->BytesNeeded() > frame.carried) return std::nullopt;
    // A multiplexed signal is read only when its selector signal, read the same way and so
    // possibly multiplexed itself, falls within one of its inclusive ranges: ranges 2-4 pass a
    // selector of 3.
    if (signal.selector >= 0) {
        const std::optional<uint64_t> selector = ReadRaw(message, message.signalDefs[signal.selector], frame, words);
        if (!selector) return std::nullopt;
        // The selector's raw value is compared as signed, so a sign-extended selector can match a
        // negative range.
        const int64_t value = static_cast<int64_t>(*selector);
        bool selected = false;
        for (const MuxRange& range : signal.selectedBy)
            selected = selected || (value >= range.low && value <= range.high);
        if (!selected) return std::nullopt;
    }
    return ExtendSign(signal, signal.layout->Extract(words.little, words.big));
}

}  // namespace

std::optional<uint64_t> ReadSignalRaw(const MessageDef& message, const SignalDef& signal, const CanFrame& frame) {
    // Remote frames carry no data, so no signal can be read from them.
    if (frame.remote()) return std::nullopt;
    return ReadRaw(message, signal, frame, FrameWords::Read(frame.data.data(), frame.carried));
}

}  // namespace tovrin
