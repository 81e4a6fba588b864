// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "frame/can_frame.h"
#include "protocols/isotp_channel.h"
#include "sim/ecu_services.h"

namespace tovrin::sim {

struct SimEcuSettings {
    // The flow control it asks of a tester sending it a message of several frames.
    uint8_t blockSize = 2;
    uint8_t stMin = 10;  // ms
    // How long ReadDTCInformation takes; "response pending" goes out at once and
    // every two seconds until the answer.
    std::chrono::milliseconds dtcReadTime{300};
};

// An engine ECU on the bus behind the virtual converter: OBD-II on 7DF and 7E0 (answers
// on 7E8) and on 18DB33F1 and 18DA10F1 (answers on 18DAF110), UDS on the physical
// identifiers. Multi-frame answers wait for the tester's flow control; multi-frame
// requests get the ECU's own.
class SimEcu {
public:
    using Clock = std::chrono::steady_clock;

    explicit SimEcu(const SimEcuSettings& settings = {});

    // A frame on the bus.
    void Take(const CanFrame& frame, Clock::time_point now);
    // The next frame the ECU puts on the bus, when one is due.
    std::optional<CanFrame> Due(Clock::time_point now);
    // When it has something to do next; time_point::max() for nothing.
    Clock::time_point NextDue() const;

    struct SentFrame {
        CanFrame frame;
        Clock::time_point at;
    };
    // Every frame it sent, in order.
    const std::vector<SentFrame>& Sent() const { return m_sent; }
    // Consecutive frames of testers that came before the flow control allowing them.
    uint32_t EarlyFrames() const;

private:
    struct Scheduled {
        int64_t micros;
        Bytes message;
    };
    struct Line {
        IsoTpChannel channel;
        IsoTpEndpoint functional;  // requests to every ECU
        std::deque<Scheduled> outgoing;
    };

    int64_t Micros(Clock::time_point at) const;
    void Request(Line& line, const Bytes& request, bool toEveryEcu, int64_t nowMicros);

    SimEcuSettings m_settings;
    Clock::time_point m_start;
    EcuServices m_services;
    std::vector<Line> m_lines;
    std::vector<SentFrame> m_sent;
};

}  // namespace tovrin::sim
