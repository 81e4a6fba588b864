// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

namespace tovrin {

// The bus state queries a view sends on its own, at its interval. Their reports feed
// the views but leave the bus state field as the user's own query left it. A report
// answers the oldest query still waiting; a query unanswered for a second is given
// up, so that a converter that drops one never swallows the answer to a user's click.
class BusStatePoll {
public:
    static constexpr int64_t ANSWER_WITHIN_MICROS = 1'000'000;

    void Sent(int64_t nowMicros);
    // Whether the report arriving now answers a query of the poll.
    bool Claim(int64_t nowMicros);
    size_t Waiting() const { return m_waiting.size(); }

private:
    std::deque<int64_t> m_waiting;  // the times the queries went out
};

}  // namespace tovrin
