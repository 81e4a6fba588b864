// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/converter_answer.h"

#include <algorithm>
#include <chrono>

#include "cli/cli_error.h"
#include "link/packet.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;

// Matches the "within 1 s" promised in AskBusState's error message.
constexpr auto ANSWER_TIMEOUT = 1s;

}  // namespace

// Counts every bus-state packet, but keeps only the first report since the last ForgetReport.
void BusStateAnswer::OnBusStateReport(const BusStateReport& fields) {
    ++m_packets;
    if (!m_report) m_report = fields;
}

QueryOutcome QueryBusState(CliSession& session, BusStateAnswer& answer) {
    // Forgets an earlier report so that only an answer to this query counts.
    answer.ForgetReport();
    const uint64_t bytesBefore = session.BytesReceived(), packetsBefore = answer.Packets();
    session.Send(BuildBusStateQuery());
    // Pumps until a report arrives or one second passes.
    session.PumpUntil([&] { return answer.Report().has_value(); }, CliSession::Clock::now() + ANSWER_TIMEOUT);
    if (answer.Report()) return QueryOutcome::Answered;
    // If bytes arrived but no new bus-state packet was parsed from them, the converter is taken to
    // be talking at another rate. No bytes at all means silence.
    const bool unreadable = session.BytesReceived() > bytesBefore && answer.Packets() == packetsBefore;
    return unreadable ? QueryOutcome::Unreadable : QueryOutcome::Silent;
}

// Turns the two kinds of non-answer into errors that name the port and rate, and returns the
// report's six bytes only when the converter answered.
std::array<uint8_t, 6> AskBusState(CliSession& session, BusStateAnswer& answer, const PortChoice& port) {
    const QueryOutcome outcome = QueryBusState(session, answer);
    const std::string rate = std::to_string(port.baud) + " baud";
    if (outcome == QueryOutcome::Unreadable)
        throw CommandFailure(port.path + ": only unreadable bytes came back at " + rate +
                             ": the converter talks at another rate (give it with --baud)");
    if (outcome == QueryOutcome::Silent)
        throw CommandFailure(port.path + ": no answer from the converter at " + rate +
                             " within 1 s (is it connected? is --baud its rate?)");
    return *answer.Report();
}

std::string AnsweredAt(const PortChoice& port) {
    return "converter answered at " + std::to_string(port.baud) + " baud";
}

}  // namespace tovrin::cli
