// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/rx_mailbox.h"

#include <algorithm>

#include "link/serial_session.h"

namespace tovrin {

void RxMailbox::PushChunk(std::shared_ptr<SerialSession> session, Bytes bytes, int64_t arrivalMicros) {
    {
        std::lock_guard lock(m_mutex);
        // Stopped is checked under the mutex, and Stop marks the session stopped before
        // DropChunksOf takes that mutex. So a racing chunk is either refused here or removed by
        // the drop.
        if (session->Stopped()) return;
        m_waiting.emplace_back(RxChunk{std::move(session), std::move(bytes), arrivalMicros});
    }
    m_notify.Signal();
}

void RxMailbox::PushReport(SerialPortOwner& owner, PortError error) {
    {
        std::lock_guard lock(m_mutex);
        m_waiting.emplace_back(PortReport{&owner, std::move(error)});
    }
    m_notify.Signal();
}

void RxMailbox::TakeAll(std::deque<Delivery>& into) {
    // The notification is cleared before the queue is taken, so a push that lands after the clear
    // signals again and is not left waiting unnoticed.
    m_notify.Clear();
    std::lock_guard lock(m_mutex);
    std::move(m_waiting.begin(), m_waiting.end(), std::back_inserter(into));
    m_waiting.clear();
}

void RxMailbox::DropChunksOf(const SerialSession& session) {
    std::lock_guard lock(m_mutex);
    tovrin::DropChunksOf(m_waiting, session);
}

void DropChunksOf(std::deque<Delivery>& deliveries, const SerialSession& session) {
    // Only chunks of that session go; reports stay in their places.
    std::erase_if(deliveries, [&](const Delivery& d) {
        const RxChunk* chunk = std::get_if<RxChunk>(&d);
        return chunk && chunk->session.get() == &session;
    });
}

}  // namespace tovrin
