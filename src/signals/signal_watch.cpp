// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_watch.h"

#include <algorithm>
#include <cstdio>

#include "records/frame_texts.h"
#include "signals/physical_text.h"
#include "text/case_blind.h"

namespace tovrin {
namespace {

// The identifier's eight digits hold the filter, written with "0x" or without.
bool MatchesIdentifier(const MessageDef& message, std::string_view filter) {
    // "0x" is dropped only when something follows it. An empty filter never matches the
    // identifier.
    if (filter.size() > 2 && filter[0] == '0' && (filter[1] == 'x' || filter[1] == 'X')) filter.remove_prefix(2);
    return !filter.empty() && ContainsIgnoringCase(IdentifierText(message), filter);
}

}  // namespace

void SignalWatch::List(const MessageDef& message) {
    for (const SignalDef& signal : message.signalDefs) {
        // Rows are keyed by the signal's address. A signal that already has a row, listed or
        // taken, keeps it unchanged.
        if (!m_rowOf.try_emplace(&signal, m_rows.size()).second) continue;
        WatchedSignal row{&message, {}, 0, 0};
        row.value.signal = &signal;
        m_rows.push_back(row);
    }
}

void SignalWatch::Take(const MessageDef& message, std::span<const SignalValue> values, int64_t micros) {
    for (const SignalValue& value : values) {
        const auto [found, added] = m_rowOf.try_emplace(value.signal, m_rows.size());
        // A new row starts with count 0, and the increment below makes it 1. The row is looked up
        // after push_back, so the reference stays valid.
        if (added) m_rows.push_back({&message, value, 0, micros});
        WatchedSignal& row = m_rows[found->second];
        row.value = value;
        ++row.count;
        row.lastMicros = micros;
    }
}

void SignalWatch::Clear() {
    m_rowOf.clear();
    m_rows.clear();
}

std::string IdentifierText(const MessageDef& message) { return ReceivedFrameIdText(message.id); }

std::string ValueText(const SignalValue& value) { return value.text ? *value.text : PhysicalText(value); }

std::string RawText(const SignalValue& value) {
    const bool negative = value.signal->isSigned && value.signal->kind == ValueKind::Integer;
    return negative ? std::to_string(static_cast<int64_t>(value.raw)) : std::to_string(value.raw);
}

bool IsLate(const WatchedSignal& row, int64_t nowMicros) {
    const int64_t cycleMicros = int64_t{row.message->cycleTimeMs} * 1000;
    // Late means more than 1.5 cycles elapsed, compared as elapsed * 2 > cycle * 3 to stay in
    // integers. A 100 ms cycle is late after more than 150000 µs. A cycle of 0 or a count of 0 is
    // never late.
    return row.count > 0 && cycleMicros > 0 && (nowMicros - row.lastMicros) * 2 > cycleMicros * 3;
}

std::string SinceText(const WatchedSignal& row, int64_t nowMicros) {
    // A negative elapsed time, from a clock behind lastMicros, shows as 0.0 s.
    const double seconds = static_cast<double>(std::max<int64_t>(0, nowMicros - row.lastMicros)) / 1e6;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

bool MatchesFilter(const WatchedSignal& row, std::string_view filter) {
    // Matches against "Message.Signal" as one text, so a filter such as "Gearbox.Ge" can span the
    // dot.
    return ContainsIgnoringCase(row.message->name + '.' + row.value.signal->name, filter) ||
           MatchesIdentifier(*row.message, filter);
}

}  // namespace tovrin
