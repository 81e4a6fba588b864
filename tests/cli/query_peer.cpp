// SPDX-License-Identifier: GPL-3.0-or-later
#include "query_peer.h"

#include <poll.h>
#include <unistd.h>

#include "cli_process.h"
#include "support/pump.h"

namespace tovrin::test {
namespace {

// A few bytes as a receiver at the wrong rate makes them up: never a packet start.
const Bytes GARBAGE = {0x00, 0x80, 0xF8, 0x00, 0xE0, 0x1C, 0x00, 0xFE};

}  // namespace

// m_thread is declared last and members are built in declaration order. Run therefore starts only
// after every member it uses exists; declaring the thread earlier would let Run touch members not
// yet built.
QueryPeer::QueryPeer(unsigned rate, AtOtherRates otherRates, OnBaudChange baudChange)
    : m_otherRates(otherRates), m_baudChange(baudChange), m_rate(rate), m_thread([this] { Run(); }) {}

QueryPeer::~QueryPeer() {
    // Setting the stop descriptor wakes the poll in Run. join then waits for the thread to return
    // before any member is destroyed.
    m_stop.Signal();
    m_thread.join();
}

// Waits up to CLI_TIMEOUT, then returns whatever has arrived. That can be fewer than count bytes,
// so the caller has to check the size.
Bytes QueryPeer::Received(size_t count) const {
    WaitUntil(
        [&] {
            std::lock_guard lock(m_mutex);
            return m_received.size() >= count;
        },
        CLI_TIMEOUT);
    std::lock_guard lock(m_mutex);
    return m_received;
}

void QueryPeer::Run() {
    for (;;) {
        pollfd fds[] = {{m_stop.fd(), POLLIN, 0}, {m_pty.MasterFd(), POLLIN, 0}};
        // A poll error or a stop signal ends the thread. The stop is checked before reading, so
        // shutdown never waits on the terminal.
        if (poll(fds, 2, -1) < 0 || fds[0].revents) return;
        uint8_t chunk[256];
        const ssize_t n = read(m_pty.MasterFd(), chunk, sizeof chunk);
        if (n <= 0) continue;
        std::lock_guard lock(m_mutex);
        m_received.insert(m_received.end(), chunk, chunk + n);
        // Bytes are fed one at a time while the lock is held. Take and any change to m_rate
        // therefore run under the same mutex that Received uses.
        for (ssize_t i = 0; i < n; ++i)
            if (const std::optional<Bytes> packet = m_parser.Feed(chunk[i])) Take(*packet);
    }
}

void QueryPeer::Take(const Bytes& packet) {
    const Bytes answer = m_model.Take(packet);
    // Once a baud-rate command arrives under FallSilent, m_rate is empty. heard and garbles below
    // are then both false, and every later answer is dropped.
    if (packet[1] == SETTINGS_MARK && packet[2] == CMD_COM_BAUD && m_baudChange == OnBaudChange::FallSilent)
        m_rate.reset();
    if (answer.empty()) return;
    const bool heard = m_rate && m_pty.HostLineSpeed() == *m_rate;
    const bool garbles = m_rate && m_otherRates == AtOtherRates::Garbage;
    // For example, a converter at 115200 with the host at 9600 and Garbage sends the GARBAGE
    // bytes. With Nothing, the reply is empty and nothing is written.
    const Bytes reply = heard ? answer : garbles ? GARBAGE : Bytes{};
    if (!reply.empty()) {
        [[maybe_unused]] const ssize_t written = write(m_pty.MasterFd(), reply.data(), reply.size());
    }
}

}  // namespace tovrin::test
