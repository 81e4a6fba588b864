// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>

#include "app/frame_stream.h"
#include "cli/cli_session.h"
#include "frame/frame_event.h"
#include "link/assembler.h"

namespace tovrin::cli {

// A frame as the converter passed it on, as the bus carried it: the identifier within
// its format's bits, no bytes for a remote frame.
FrameEvent ReceivedEvent(const CanFrame& frame, int64_t epochMicros);
inline FrameEvent BusEvent(const FrameEvent& event) { return ReceivedEvent(event.frame, event.epochMicros); }

// What the converter receives, handed out as the window hands it: every frame on one
// stream, as the converter passed it on, with the moment its last byte was read; each
// bus state report to the report taker. The command's parts listen to the stream; one
// that fails ends the command, as a failed write does.
class ReceivedFrames final : public RxSink {
public:
    using ReportTaker = std::function<void(const BusStateReport& fields, int64_t epochMicros)>;

    explicit ReceivedFrames(ReportTaker reports = {});

    FrameStream& Stream() { return m_stream; }
    // The session delivering the packets: its times are those of the reads.
    void TimeBy(const CliSession& session) { m_session = &session; }

    void OnFrame(const CanFrame& frame) override;
    void OnBusStateReport(const BusStateReport& fields) override;

private:
    FrameStream m_stream;
    ReportTaker m_reports;
    const CliSession* m_session = nullptr;
};

}  // namespace tovrin::cli
