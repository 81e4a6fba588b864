// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/tx_queue.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tovrin {

// At 8N1 a byte takes ten bits, so the room is a quarter second of bytes: 115200 baud gives 11520
// bytes a second and a room of 2880 bytes, and 9600 baud gives 240.
void TxQueue::SetLineRate(unsigned baud) {
    std::lock_guard lock(m_mutex);
    // Dividing by 10 first keeps the product small. A rate below 40 baud gives a room of 0, and
    // Push's exception still lets one run request through at a time.
    m_runCapacity = static_cast<size_t>(baud) / 10 * RUN_ROOM_MILLIS / 1000;
}

size_t TxQueue::RunCapacity() const {
    std::lock_guard lock(m_mutex);
    return m_runCapacity;
}

bool TxQueue::Push(const uint8_t* bytes, size_t length, TxTraffic traffic) {
    std::lock_guard lock(m_mutex);
    size_t& pending = PendingOf(traffic);
    const size_t capacity = traffic == TxTraffic::Run ? m_runCapacity : SINGLE_CAPACITY;
    // Length is tested against capacity first, so capacity - length cannot wrap. With a room of
    // 2880 and 2000 bytes pending, a request of 1000 fails because 2000 > 1880.
    const bool fits = length <= capacity && pending <= capacity - length;
    if (!fits && !(traffic == TxTraffic::Run && pending == 0)) return false;
    // An empty request reports success but adds nothing, so it never reaches the line.
    if (length == 0) return true;
    m_requests.push_back({Bytes(bytes, bytes + length), traffic});
    pending += length;
    return true;
}

// The front request may be half written: it goes out whole, or the converter would
// read the next packet's bytes as the rest of it.
size_t TxQueue::DiscardRun() {
    std::lock_guard lock(m_mutex);
    // A front request that is already partly written is passed over whatever its traffic, so only
    // untouched requests are taken back; remove_if keeps the rest in their order.
    const auto begun = m_frontWritten > 0 && !m_requests.empty() ? m_requests.begin() + 1 : m_requests.begin();
    size_t discarded = 0;
    const auto kept = std::remove_if(begun, m_requests.end(), [&](const Request& r) {
        if (r.traffic != TxTraffic::Run) return false;
        discarded += r.bytes.size();
        return true;
    });
    m_requests.erase(kept, m_requests.end());
    // The begun request's written bytes came off the count as they went out, so only whole,
    // untouched requests are subtracted here.
    m_runPending -= discarded;
    return discarded;
}

size_t TxQueue::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_singlePending + m_runPending;
}

// Callers pass the front's bytes not yet counted as written; earlier partial writes already came
// off the pending count.
void TxQueue::DropFront(size_t unwritten) {
    PendingOf(m_requests.front().traffic) -= unwritten;
    m_frontWritten = 0;
    m_requests.pop_front();
}

// The mutex is held across every write, so Push and DiscardRun on the owner's thread wait while
// the fd takes bytes.
TxQueue::WriteResult TxQueue::WriteTo(int fd) {
    std::lock_guard lock(m_mutex);
    while (!m_requests.empty()) {
        const Request& front = m_requests.front();
        const size_t left = front.bytes.size() - m_frontWritten;
        const ssize_t n = write(fd, front.bytes.data() + m_frontWritten, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Blocked leaves the front and m_frontWritten as they are, so the next call resumes in
            // the middle of the request.
            if (errno == EAGAIN) return {Outcome::Blocked};
            const int error = errno;
            DropFront(left);
            return {Outcome::Failed, error};
        }
        const size_t written = static_cast<size_t>(n);
        if (written == left) {
            DropFront(written);
        } else {
            // A short write keeps the front and loops; the next write usually answers EAGAIN and
            // ends the call as Blocked.
            m_frontWritten += written;
            PendingOf(front.traffic) -= written;
        }
    }
    return {Outcome::Empty};
}

}  // namespace tovrin
