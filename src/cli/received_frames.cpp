#include "cli/received_frames.h"

namespace tovrin::cli {

void ReceivedFrames::OnBusStateReport(const uint8_t fields[6]) {
    if (m_reports) m_reports(fields, m_session->ArrivalMicros());
}

void ReceivedFrames::Take(const CanFrame& frame) {
    FrameEvent event{m_session->ArrivalMicros(), frame};
    event.frame.id = BusIdentifier(frame);
    if (frame.remote()) {
        event.frame.carried = 0;
        event.frame.data = {};
    }
    m_frames(event);
}

}  // namespace tovrin::cli
