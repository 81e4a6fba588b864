// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_decoder.h"

#include <bit>

namespace tovrin {

double RawNumber(const SignalDef& signal, uint64_t raw) {
    switch (signal.kind) {
        case ValueKind::Float:
            // The low 32 bits are read as an IEEE float, which widens to double exactly.
            return std::bit_cast<float>(static_cast<uint32_t>(raw));
        case ValueKind::Double:
            return std::bit_cast<double>(raw);
        case ValueKind::Integer:
            break;
    }
    // For signed integers, raw already holds the sign-extended bits, so reading them as int64
    // gives the negative value.
    return signal.isSigned ? static_cast<double>(static_cast<int64_t>(raw)) : static_cast<double>(raw);
}

uint64_t ExtendSign(const SignalDef& signal, uint64_t raw) {
    const uint32_t length = signal.length;
    // There is nothing to extend for a non-integer kind, an unsigned signal or a full 64-bit
    // length.
    if (signal.kind != ValueKind::Integer || !signal.isSigned || length >= 64) return raw;
    // When the top bit of the field is set, every bit above the field is set. For example, a
    // 12-bit value of 0x800 becomes -2048 as int64.
    return (raw >> (length - 1)) & 1 ? raw | (~uint64_t{0} << length) : raw;
}

double PhysicalValue(const SignalDef& signal, uint64_t raw) {
    // Float and double signals go through OfReal, so whole values get decimal scaling and a zero
    // keeps its sign.
    if (signal.kind != ValueKind::Integer) return signal.scale.OfReal(RawNumber(signal, raw));
    return signal.isSigned ? signal.scale.Of(static_cast<int64_t>(raw)) : signal.scale.Of(raw);
}

bool IsSelected(const SignalDef& signal, std::span<const int64_t> raw, std::span<const uint8_t> present) {
    if (!signal.layout) return false;
    if (signal.selector < 0) return true;
    // A multiplexor that is absent in this frame, whether unselected or too short, makes every
    // signal it selects absent too.
    if (!present[signal.selector]) return false;
    // This reads the multiplexor's value from earlier in the same Decode, which works because
    // LinkMultiplexing placed the multiplexor before this signal.
    const int64_t value = raw[signal.selector];
    for (const MuxRange& range : signal.selectedBy) {
        // Both ends of a range are included.
        if (value >= range.low && value <= range.high) return true;
    }
    return false;
}

std::span<const SignalValue> SignalDecoder::Decode(const MessageDef& message, const uint8_t* data, size_t length) {
    m_values.clear();
    const size_t count = message.signalDefs.size();
    // The buffers only grow and are reused across messages. Entries at or after the current index
    // hold stale values, but a selector always points lower, so they are never read.
    if (m_raw.size() < count) {
        m_raw.resize(count);
        m_present.resize(count);
    }
    const FrameWords words = FrameWords::Read(data, length);
    for (size_t i = 0; i < count; ++i) {
        const SignalDef& signal = message.signalDefs[i];
        // A signal whose bytes reach past the carried length is skipped rather than read beyond
        // the data.
        const bool present = IsSelected(signal, m_raw, m_present) && signal.layout->BytesNeeded() <= length;
        m_present[i] = present;
        if (!present) continue;
        const uint64_t raw = ExtendSign(signal, signal.layout->Extract(words.little, words.big));
        // Kept as int64 so that multiplexor values compare against MuxRange bounds with their
        // sign.
        m_raw[i] = static_cast<int64_t>(raw);
        // The value table is consulted only for integer signals and is keyed by the sign-extended
        // raw value.
        const std::string* text = signal.kind == ValueKind::Integer && !signal.values.Empty()
                                      ? signal.values.Find(static_cast<int64_t>(raw))
                                      : nullptr;
        m_values.push_back({&signal, raw, PhysicalValue(signal, raw), text});
    }
    // The span views m_values and stays valid until the next Decode refills it.
    return m_values;
}

}  // namespace tovrin
