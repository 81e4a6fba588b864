// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/received_frames.h"

namespace tovrin::cli {

void ReceivedFrames::OnBusStateReport(const BusStateReport& fields) {
    if (m_reports) m_reports(fields, m_session->ArrivalMicros());
}

FrameEvent ReceivedEvent(const CanFrame& frame, int64_t epochMicros) {
    FrameEvent event{epochMicros, frame};
    event.frame.id = BusIdentifier(frame);
    if (frame.remote()) {
        event.frame.carried = 0;
        event.frame.data = {};
    }
    return event;
}

void ReceivedFrames::OnFrame(const CanFrame& frame) { m_frames(ReceivedEvent(frame, m_session->ArrivalMicros())); }

}  // namespace tovrin::cli
