// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "link/packet.h"

namespace tovrin {

// Who asked for a write. A run (a frame list sent on a timer) may outpace a slow line,
// so its requests get a bounded room of their own and can be taken back; single sends
// and configuration commands have their own room and never wait for the run's.
enum class TxTraffic { Single, Run };

// Bytes waiting to be written to the port, request by request, in the order they were
// handed over. Filled on the owner's thread, emptied by the monitor thread.
class TxQueue {
public:
    static constexpr size_t SINGLE_CAPACITY = 64 * 1024;
    // A run may keep this long of line traffic waiting: a line slower than the run is
    // noticed at once, and a stopped run leaves little behind.
    static constexpr unsigned RUN_ROOM_MILLIS = 250;

    // Sizes the run's room for a line at `baud` (10 bits a byte, 8N1).
    void SetLineRate(unsigned baud);
    size_t RunCapacity() const;

    // False, and nothing queued, when the request has no room. A run request always
    // fits while no other run bytes wait, however slow the line.
    bool Push(const uint8_t* bytes, size_t length, TxTraffic traffic = TxTraffic::Single);
    // Takes back the run requests the line has not begun; returns their bytes.
    size_t DiscardRun();

    enum class Outcome { Empty, Blocked, Failed };
    struct WriteResult {
        Outcome outcome;
        int error = 0;  // with Failed
    };
    // Writes to a non-blocking fd until the queue is empty or the fd takes no more.
    // A request whose write fails is dropped, so a failure is never retried for ever.
    WriteResult WriteTo(int fd);

    // Bytes pushed and not yet written.
    size_t Pending() const;

private:
    struct Request {
        Bytes bytes;
        TxTraffic traffic;
    };
    size_t& PendingOf(TxTraffic traffic) { return traffic == TxTraffic::Run ? m_runPending : m_singlePending; }
    void DropFront(size_t unwritten);

    mutable std::mutex m_mutex;
    std::deque<Request> m_requests;
    size_t m_frontWritten = 0;
    size_t m_singlePending = 0;
    size_t m_runPending = 0;
    size_t m_runCapacity = SINGLE_CAPACITY;
};

}  // namespace tovrin
