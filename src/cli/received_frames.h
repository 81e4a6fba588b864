// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "cli/cli_session.h"
#include "frame/frame_event.h"
#include "link/assembler.h"

namespace tovrin::cli {

// A frame as the converter passed it on, as the bus carried it: the identifier within
// its format's bits, no bytes for a remote frame.
FrameEvent ReceivedEvent(const CanFrame& frame, int64_t epochMicros);

// The frames the converter receives as the bus carried them, each with the moment its
// last byte was read, and its bus state reports: for commands that watch the bus.
class ReceivedFrames final : public RxSink {
public:
    using FrameTaker = std::function<void(const FrameEvent&)>;
    using ReportTaker = std::function<void(const BusStateReport& fields, int64_t epochMicros)>;

    explicit ReceivedFrames(FrameTaker frames, ReportTaker reports = {})
        : m_frames(std::move(frames)), m_reports(std::move(reports)) {}

    // The session delivering the packets: its times are those of the reads.
    void TimeBy(const CliSession& session) { m_session = &session; }

    void OnFrame(const CanFrame& frame) override;
    void OnBusStateReport(const BusStateReport& fields) override;

private:
    FrameTaker m_frames;
    ReportTaker m_reports;
    const CliSession* m_session = nullptr;
};

}  // namespace tovrin::cli
