// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/received_frames.h"

#include "cli/cli_error.h"

namespace tovrin::cli {

FrameEvent ReceivedEvent(const CanFrame& frame, int64_t epochMicros) {
    FrameEvent event{epochMicros, frame};
    // BusIdentifier gives the identifier within its format's bits.
    event.frame.id = BusIdentifier(frame);
    // A remote frame carries no data, so both the count and the bytes are cleared.
    if (frame.remote()) {
        event.frame.carried = 0;
        event.frame.data = {};
    }
    return event;
}

ReceivedFrames::ReceivedFrames(ReportTaker reports) : m_reports(std::move(reports)) {
    // A fault reported by any stream listener is thrown as CommandFailure out of Publish, which
    // ends the command.
    m_stream.TellFaultsTo([](const std::string&, const std::string& what) { throw CommandFailure(what); });
}

void ReceivedFrames::OnFrame(const CanFrame& frame) {
    // m_session starts null, so TimeBy must be called before the first frame arrives.
    m_stream.Publish({m_session->ArrivalMicros(), frame, false, FrameSource::Converter});
}

void ReceivedFrames::OnBusStateReport(const BusStateReport& fields) {
    // Without a report taker, reports are dropped.
    if (m_reports) m_reports(fields, m_session->ArrivalMicros());
}

}  // namespace tovrin::cli
