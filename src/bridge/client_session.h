// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/client_output.h"
#include "frame/can_frame.h"
#include "link/packet.h"

namespace tovrin::bridge {

// A frame the converter received, with its time of reception on the wall clock.
struct ReceivedFrame {
    CanFrame frame;
    int64_t epochMicros = 0;
};

// A packet for the converter. A frame a client sends comes with it, to be shown as sent.
struct ConverterRequest {
    Bytes packet;
    std::optional<CanFrame> sentFrame;
};

// The six fields of the converter's bus state report, in report order.
using BusStateReport = std::array<uint8_t, 6>;

// Where a session's answers go: its client's output and the converter's requests.
struct SessionIo {
    ClientOutput& out;
    std::vector<ConverterRequest>& toConverter;
};

// One client's protocol: what its bytes ask for and how received frames reach it.
class ClientSession {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~ClientSession() = default;

    // What the client is told as soon as it is there.
    virtual void Begin(SessionIo&) {}
    virtual void Take(std::string_view bytes, Clock::time_point now, SessionIo& io) = 0;
    // The text of a received frame for this client; empty while it takes no frames.
    virtual std::string FrameText(const ReceivedFrame& frame, Clock::time_point now) const = 0;

    // A session may stop at a command that needs the converter's bus state; it goes
    // on when the report comes, or without one (the last report known) after a while.
    virtual bool AwaitingBusState() const { return false; }
    virtual void ResumeWithBusState(const std::optional<BusStateReport>&, Clock::time_point, SessionIo&) {}

    // Whether the client has done what it must before it is served (socketcand's
    // handshake); one that takes too long is let go.
    virtual bool HandshakeDone() const { return true; }
    // What the client is told, when its protocol can say it, before the bridge lets it
    // go: why, in a few words ("the converter is gone").
    virtual std::string Farewell(const std::string&) const { return {}; }
    // The session has ended itself: its client goes once its output is written.
    virtual bool Finished() const { return false; }
};

}  // namespace tovrin::bridge
