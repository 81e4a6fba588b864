// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "cli/port_choice.h"
#include "link/assembler.h"

namespace tovrin::cli {

// Catches the first bus state report among what the converter sends, and counts the
// packets that came whole; frames are not wanted otherwise.
class BusStateAnswer final : public RxSink {
public:
    void OnFrame(const CanFrame&) override { ++m_packets; }
    void OnBusStateReport(const BusStateReport& fields) override;

    const std::optional<BusStateReport>& Report() const { return m_report; }
    void ForgetReport() { m_report.reset(); }
    uint64_t Packets() const { return m_packets; }

private:
    std::optional<BusStateReport> m_report;
    uint64_t m_packets = 0;
};

// The converter acknowledges no command, but it answers the bus state query: the one
// proof that it hears the port at this rate. A line at another rate gives bytes that
// make no packet, or nothing at all.
enum class QueryOutcome { Answered, Unreadable, Silent };

// Sends the query and waits a second at most for the report. The session delivers to
// `answer`, which forgets any report it caught before.
QueryOutcome QueryBusState(CliSession& session, BusStateAnswer& answer);

// Asks as QueryBusState does and returns the report's fields; throws CommandFailure
// saying what came instead.
std::array<uint8_t, 6> AskBusState(CliSession& session, BusStateAnswer& answer, const PortChoice& port);

// The first words of a checked command's line: "converter answered at 2000000 baud".
std::string AnsweredAt(const PortChoice& port);

}  // namespace tovrin::cli
