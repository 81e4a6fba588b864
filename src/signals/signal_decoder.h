// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "signals/dbc_model.h"

namespace tovrin {

struct SignalValue {
    const SignalDef* signal = nullptr;
    uint64_t raw = 0;  // the bits as read; signed integers extended to 64 bits
    double physical = 0;
    const std::string* text = nullptr;  // the value table's text for raw, if it has one
};

// Turns frames into the signal values they carry. Keeps its buffers from frame to
// frame, so that decoding allocates nothing once warmed up; one decoder per thread.
class SignalDecoder {
public:
    // The signals present in the frame's bytes as carried: those wholly inside them and
    // selected by their multiplexors, in the message's order. Valid until the next call.
    std::span<const SignalValue> Decode(const MessageDef& message, const uint8_t* data, size_t length);

private:
    std::vector<SignalValue> m_values;
    std::vector<int64_t> m_raw;      // by signal index, read by the signals a multiplexor selects
    std::vector<uint8_t> m_present;  // likewise
};

// The number the raw bits stand for: the integer, or the float they hold.
double RawNumber(const SignalDef& signal, uint64_t raw);

// What the raw bits (sign extended) stand for, factor and offset applied.
double PhysicalValue(const SignalDef& signal, uint64_t raw);

// Raw bits with the signal's sign extended to 64 bits.
uint64_t ExtendSign(const SignalDef& signal, uint64_t raw);

// Whether a signal is in a frame whose earlier signals were read into `raw` and `present`.
bool IsSelected(const SignalDef& signal, std::span<const int64_t> raw, std::span<const uint8_t> present);

}  // namespace tovrin
