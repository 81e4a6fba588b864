// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "signals/signal_decoder.h"

namespace tovrin {

// The latest value of one signal and how often and when its message came. A signal
// listed from the files before any frame of it has a count of 0 and no value yet.
struct WatchedSignal {
    const MessageDef* message = nullptr;
    SignalValue value;  // its text points into the message's value table
    uint64_t count = 0;
    int64_t lastMicros = 0;
};

// One row per signal seen, in the order first seen, each with its latest value. Holds
// pointers into the databases the values came from: clear it before they go.
class SignalWatch {
public:
    // Takes the values one frame of the message carried at `micros`.
    void Take(const MessageDef& message, std::span<const SignalValue> values, int64_t micros);
    // Adds a row, not yet seen, for each signal of the message that has none.
    void List(const MessageDef& message);
    const std::vector<WatchedSignal>& Rows() const { return m_rows; }
    void Clear();

private:
    std::unordered_map<const SignalDef*, size_t> m_rowOf;
    std::vector<WatchedSignal> m_rows;
};

// The message's identifier as the traffic list writes a received one ("00000100").
std::string IdentifierText(const MessageDef& message);

// The value as a reader wants it: the value table's text where there is one.
std::string ValueText(const SignalValue& value);

// The raw bits as an integer, negative for a signed signal.
std::string RawText(const SignalValue& value);

// A cyclic message is late once one and a half cycles have gone without it: a frame a
// little behind its cycle is jitter, not a missing frame.
bool IsLate(const WatchedSignal& row, int64_t nowMicros);

// Seconds since the last update, to a tenth ("0.3 s").
std::string SinceText(const WatchedSignal& row, int64_t nowMicros);

// Whether "Message.Signal" or the identifier's eight digits hold the filter, letter case
// aside; "0x" before digits is the reader's way of saying hexadecimal ("0x1a0").
bool MatchesFilter(const WatchedSignal& row, std::string_view filter);

}  // namespace tovrin
