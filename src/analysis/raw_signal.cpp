// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/raw_signal.h"

#include <algorithm>

#include "analysis/discovered_dbc.h"
#include "signals/signal_decoder.h"

namespace tovrin {

std::optional<RawSignal> RawSignal::Make(uint32_t id, bool extended, uint32_t startBit, uint32_t length,
                                         ByteOrder order, bool isSigned, double factor, double offset) {
    SignalDef signal;
    signal.startBit = startBit;
    signal.length = length;
    signal.order = order;
    signal.isSigned = isSigned;
    signal.factor = factor;
    signal.offset = offset;
    // Validity rests on BitLayout::Make alone: without a layout no RawSignal is made, so every
    // made one has a layout that Decode can dereference.
    signal.layout = BitLayout::Make(startBit, length, order);
    if (!signal.layout) return std::nullopt;
    return RawSignal(id, extended, std::move(signal));
}

std::optional<double> RawSignal::Decode(const CanFrame& frame) const {
    // A frame of another identifier, of the other format with the same number, or a remote frame
    // carries nothing for this signal.
    if (frame.id != m_id || frame.extended() != m_extended || frame.remote()) return std::nullopt;
    // Bytes past 8 are never read; a frame carrying fewer bytes than the layout needs is refused
    // rather than read as zeros.
    const size_t carried = std::min<size_t>(frame.carried, 8);
    if (carried < m_signal.layout->BytesNeeded()) return std::nullopt;
    const FrameWords words = FrameWords::Read(frame.data.data(), carried);
    const uint64_t raw = ExtendSign(m_signal, m_signal.layout->Extract(words.little, words.big));
    // Scaling is raw × factor + offset: raw 200 with factor 0.5 and offset -40 gives 60.
    return RawNumber(m_signal, raw) * m_signal.factor + m_signal.offset;
}

bool RawSignal::Promote(DbcDatabase& database, const std::string& name, uint32_t length) const {
    // A message matches only on identifier and format together.
    auto message = std::find_if(database.messages.begin(), database.messages.end(),
                                [&](const MessageDef& m) { return m.id == m_id && m.extended == m_extended; });
    if (message == database.messages.end()) {
        MessageDef made;
        made.id = m_id;
        made.extended = m_extended;
        made.name = DiscoveredMessageName(m_id, m_extended);
        made.length = length;
        made.sender = DBC_NO_NODE;
        database.messages.push_back(std::move(made));
        // The iterator is taken again after push_back, since the growth may have reallocated the
        // vector and left the old one dangling.
        message = database.messages.end() - 1;
    }
    // Names need be unique only within this message; another message may use the same one.
    const bool taken = std::any_of(message->signalDefs.begin(), message->signalDefs.end(),
                                   [&](const SignalDef& signal) { return signal.name == name; });
    if (taken) return false;
    // The stored definition is a named copy, so this RawSignal stays unnamed and can be promoted
    // again.
    SignalDef signal = m_signal;
    signal.name = name;
    message->signalDefs.push_back(std::move(signal));
    return true;
}

}  // namespace tovrin
