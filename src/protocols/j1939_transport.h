// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "frame/frame_event.h"
#include "frame/j1939_id.h"
#include "protocols/j1939_message.h"

namespace tovrin {

inline constexpr uint32_t J1939_TP_CM = 0xEC00;
inline constexpr uint32_t J1939_TP_DT = 0xEB00;

// Puts together the messages of 9 to 1785 bytes the transport protocol carries:
// broadcast (BAM) and connection mode (RTS/CTS). Aborts, timeouts and sequence
// faults come out as broken messages with what had arrived.
class J1939Transport {
public:
    using Sink = std::function<void(J1939Message&&)>;
    explicit J1939Transport(Sink sink) : m_sink(std::move(sink)) {}

    // Takes a transport frame (TP.CM, TP.DT); false for any other.
    bool Feed(const FrameEvent& event, const J1939Id& id);
    // Sessions that have heard nothing for too long end as timed out.
    void Expire(int64_t nowMicros);
    void Finish();

private:
    struct Session {
        bool broadcast = false;
        J1939Message message;  // pgn, addresses, priority, times
        uint16_t size = 0;
        uint8_t packets = 0;
        uint8_t nextPacket = 1;
        uint8_t received = 0;  // packets taken so far
    };
    static uint16_t Key(uint8_t sender, uint8_t receiver) { return static_cast<uint16_t>(sender << 8 | receiver); }

    void TakeControl(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data);
    void Announce(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data, bool broadcast);
    void TakeAbort(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data);
    void TakeData(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data);
    void End(std::map<uint16_t, Session>::iterator session, std::string error);
    static int64_t Timeout(const Session& session);
    static std::string TimedOut(const Session& session);

    Sink m_sink;
    std::map<uint16_t, Session> m_sessions;  // by sender and receiver
};

// The reason an abort gives, by its code.
std::string J1939AbortReason(uint8_t code);

}  // namespace tovrin
