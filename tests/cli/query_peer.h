// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "link/event_fd.h"
#include "link/packet.h"
#include "sim/converter_model.h"
#include "sim/host_packet_parser.h"
#include "sim/pseudo_terminal.h"

namespace tovrin::test {

// A converter at a fixed line rate, played by the test on the far end of a
// pseudo-terminal: it keeps every byte the host writes and answers the bus state
// query. A host at the converter's rate gets the report; one at another rate gets
// bytes that make no packet, or nothing, as a serial line at a wrong rate gives.
class QueryPeer {
public:
    enum class AtOtherRates { Garbage, Nothing };
    // What a baud rate change does: nothing, or the converter never answers again.
    enum class OnBaudChange { Ignore, FallSilent };

    QueryPeer(unsigned rate, AtOtherRates otherRates, OnBaudChange baudChange = OnBaudChange::Ignore);
    ~QueryPeer();
    QueryPeer(const QueryPeer&) = delete;
    QueryPeer& operator=(const QueryPeer&) = delete;

    const std::string& DevicePath() const { return m_pty.SlavePath(); }
    // What the host wrote, once it is `count` bytes or more (or the wait times out).
    Bytes Received(size_t count) const;

private:
    void Run();
    void Take(const Bytes& packet);

    sim::PseudoTerminal m_pty;
    AtOtherRates m_otherRates;
    OnBaudChange m_baudChange;
    EventFd m_stop;
    mutable std::mutex m_mutex;
    Bytes m_received;
    std::optional<unsigned> m_rate;
    sim::HostPacketParser m_parser;
    sim::ConverterModel m_model;
    std::thread m_thread;
};

}  // namespace tovrin::test
