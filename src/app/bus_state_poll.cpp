// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bus_state_poll.h"

namespace tovrin {

void BusStatePoll::Sent(int64_t nowMicros) { m_waiting.push_back(nowMicros); }

bool BusStatePoll::Claim(int64_t nowMicros) {
    while (!m_waiting.empty() && nowMicros - m_waiting.front() > ANSWER_WITHIN_MICROS) m_waiting.pop_front();
    if (m_waiting.empty()) return false;
    m_waiting.pop_front();
    return true;
}

}  // namespace tovrin
