// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/transaction_setting.h"
#include "frame/frame_event.h"
#include "protocols/decoded_message.h"
#include "protocols/protocol_decoder.h"

namespace tovrin {

// One line of the Transactions view: a message of a protocol above CAN and, for a
// request, the answer that came to it (the last "response pending", then the final one).
struct Transaction {
    DecodedMessage message;
    std::optional<DecodedMessage> answer;
};

// The lines of the Transactions view, below the window. Frames are only kept as they
// pass (the frame stream must not wait); Drain decodes them in a batch, adds the lines
// and tells what changed among the lines the filter shows. The oldest lines go when
// there are more than the capacity.
class TransactionLog {
public:
    explicit TransactionLog(const TransactionWatch& watch, size_t capacity = 100'000);

    void Take(const FrameEvent& event) { m_waiting.push_back(event); }

    // What a drain did to the shown lines, in this order: some left the front, some
    // were added at the end, some (counted after both) took an answer.
    struct Change {
        size_t removed = 0;
        size_t added = 0;
        std::vector<size_t> answered;
    };
    // `nowMicros` ends transfers and requests that have waited too long once the bus
    // has gone quiet; while frames come, their own times do.
    Change Drain(int64_t nowMicros);

    // Another choice of protocols or pairs: the lines so far stay, decoding starts
    // afresh. Throws std::invalid_argument for pairs that cannot be read, and keeps
    // watching as before.
    void Watch(const TransactionWatch& watch);
    const TransactionWatch& watching() const { return m_watch; }

    // Lines whose texts hold the filter, whatever its case; every line for an empty one.
    void SetFilter(const std::string& filter);
    size_t ShownCount() const { return m_shown.size(); }
    const Transaction& Shown(size_t row) const { return m_lines[m_shown[row] - m_firstNumber]; }
    size_t Count() const { return m_lines.size(); }
    void Clear();

private:
    void Add(DecodedMessage&& message);
    bool AttachAnswer(DecodedMessage& message);
    bool Matches(const Transaction& line) const;
    void Trim(Change& change);
    std::optional<size_t> ShownRowOf(uint64_t number) const;

    TransactionWatch m_watch;
    size_t m_capacity;
    std::optional<ProtocolDecoder> m_decoder;
    std::vector<FrameEvent> m_waiting;
    int64_t m_lastFrameMicros = 0;
    std::optional<int64_t> m_quietSince;  // the clock when the last batch came
    // Lines by number: the first kept is m_firstNumber.
    std::deque<Transaction> m_lines;
    uint64_t m_firstNumber = 0;
    std::deque<uint64_t> m_shown;
    std::vector<uint64_t> m_answered;  // lines that took an answer in this drain
    std::string m_filter;              // lower case
};

}  // namespace tovrin
