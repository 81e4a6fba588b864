// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/j1939_transport.h"

#include <span>

#include "protocols/hex_text.h"

namespace tovrin {
namespace {

constexpr uint8_t RTS = 0x10;
constexpr uint8_t CTS = 0x11;
constexpr uint8_t END_OF_MESSAGE_ACK = 0x13;
constexpr uint8_t BAM = 0x20;
constexpr uint8_t ABORT = 0xFF;

constexpr size_t PACKET_BYTES = 7;
// The largest size is 255 packets of 7 bytes each.
constexpr uint16_t SIZE_MAX_TP = 1785;
// Control and data frames are read only when they carry all 8 bytes.
constexpr size_t CONTROL_BYTES = 8;

// Between packets of a broadcast (T1), and of a connection waiting on either side (T2, T3).
constexpr int64_t BROADCAST_TIMEOUT = 750'000;
constexpr int64_t CONNECTION_TIMEOUT = 1'250'000;

// Reads the PGN of the carried group from bytes 5–7 of a control frame.
uint32_t PgnAt(std::span<const uint8_t> data) {
    return uint32_t{data[5]} | uint32_t{data[6]} << 8 | uint32_t{data[7] & 0x03u} << 16;
}

std::string Address(uint8_t address) { return "0x" + HexText(address, 2); }

std::string PacketsText(uint8_t received, uint8_t packets) {
    return std::to_string(received) + " of " + std::to_string(packets) + " packets";
}

}  // namespace

std::string J1939AbortReason(uint8_t code) {
    switch (code) {
        case 1:
            return "already in a session";
        case 2:
            return "resources needed elsewhere";
        case 3:
            return "timeout";
        case 4:
            return "CTS while sending";
        case 5:
            return "retransmit limit reached";
        case 6:
            return "unexpected data packet";
        case 7:
            return "bad sequence number";
        case 8:
            return "duplicate sequence number";
        case 9:
            return "message too large";
        case 250:
            return "other reason";
        default:
            return "reason " + std::to_string(code);
    }
}

bool J1939Transport::Feed(const FrameEvent& event, const J1939Id& id) {
    // Returns true for every transport frame, even one too short to read, so the caller does not
    // take it as a parameter group of its own.
    if (id.pgn != J1939_TP_CM && id.pgn != J1939_TP_DT) return false;
    const CanFrame& frame = event.frame;
    const std::span<const uint8_t> data(frame.data.data(), frame.carried);
    if (data.size() < CONTROL_BYTES) return true;  // too short to be read; still no parameter group of its own
    if (id.pgn == J1939_TP_CM)
        TakeControl(event, id, data);
    else
        TakeData(event, id, data);
    return true;
}

void J1939Transport::TakeControl(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data) {
    switch (data[0]) {
        case RTS:
            return Announce(event, id, data, false);
        case BAM:
            return Announce(event, id, data, true);
        case CTS: {
            // From the receiver: the session is the other way round.
            const auto session = m_sessions.find(Key(id.destination, id.source));
            // CTS is ignored for broadcasts and for connections that were never announced.
            if (session == m_sessions.end() || session->second.broadcast) return;
            session->second.message.lastMicros = event.epochMicros;
            const uint8_t allowed = data[1], next = data[2];
            // The requested next packet is accepted only from 1 up to one past the last received.
            // So a CTS can ask for packets already taken to be sent again, but it cannot skip
            // ahead. A CTS allowing 0 packets only refreshes the time.
            if (allowed > 0 && next >= 1 && next <= session->second.received + 1) session->second.nextPacket = next;
            return;
        }
        case END_OF_MESSAGE_ACK:
            return;  // the message came out with its last packet
        case ABORT:
            return TakeAbort(event, id, data);
        default:
            return;
    }
}

void J1939Transport::Announce(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data,
                              bool broadcast) {
    const uint8_t receiver = id.destination;
    const uint16_t key = Key(id.source, receiver);
    // A new announcement between the same sender and receiver first ends the old session as
    // broken.
    if (const auto open = m_sessions.find(key); open != m_sessions.end())
        End(open, "interrupted by a new announcement");
    Session session;
    session.broadcast = broadcast;
    // The size is little-endian in bytes 1–2, and the packet count is in byte 3.
    session.size = static_cast<uint16_t>(data[1] | data[2] << 8);
    session.packets = data[3];
    J1939Message& message = session.message;
    message.firstMicros = message.lastMicros = event.epochMicros;
    message.priority = id.priority;
    message.pgn = PgnAt(data);
    message.source = id.source;
    message.destination = receiver;
    message.sent = event.sent;
    message.transported = true;
    // The packet count must be the smallest that holds the size, or one more. Example: 20 bytes
    // needs 3 packets (21 ≥ 20, and 3 < 20/7 + 2 = 4), so only 3 passes. For 14 bytes, 2 or 3
    // packets pass.
    const bool fits = session.size >= 1 && session.size <= SIZE_MAX_TP &&
                      session.packets * PACKET_BYTES >= session.size &&
                      session.packets < session.size / PACKET_BYTES + 2;
    // A malformed announcement comes out at once as a broken message with no data, and no session
    // is opened.
    if (!fits) {
        message.error = "announcement of " + std::to_string(session.size) + " bytes in " +
                        std::to_string(session.packets) + " packets";
        m_sink(std::move(message));
        return;
    }
    message.data.reserve(session.packets * PACKET_BYTES);
    m_sessions.emplace(key, std::move(session));
}

void J1939Transport::TakeAbort(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data) {
    const uint32_t pgn = PgnAt(data);
    // An abort can come from either end, so both directions are tried. Broadcasts and sessions for
    // another PGN are passed over, and the first match is ended.
    for (const uint16_t key : {Key(id.source, id.destination), Key(id.destination, id.source)}) {
        const auto session = m_sessions.find(key);
        if (session == m_sessions.end() || session->second.broadcast || session->second.message.pgn != pgn) continue;
        session->second.message.lastMicros = event.epochMicros;
        return End(session, "aborted by " + Address(id.source) + ": " + J1939AbortReason(data[1]) + " (" +
                                std::to_string(data[1]) + ")");
    }
}

void J1939Transport::TakeData(const FrameEvent& event, const J1939Id& id, std::span<const uint8_t> data) {
    const auto found = m_sessions.find(Key(id.source, id.destination));
    if (found == m_sessions.end()) return;  // its announcement was never seen
    Session& session = found->second;
    // Timeouts are measured from the last activity before the packet is taken. An overdue packet
    // ends the session as timed out and is itself dropped.
    if (event.epochMicros - session.message.lastMicros > Timeout(session)) return End(found, TimedOut(session));
    const uint8_t sequence = data[0];
    // Any packet other than the one due ends the session, whether it is a gap, a repeat not asked
    // for, or an out-of-order packet.
    if (sequence != session.nextPacket)
        return End(found, "sequence number " + std::to_string(sequence) + " where " +
                              std::to_string(session.nextPacket) + " was due");
    // A packet asked for again by a CTS replaces what it carried before.
    Bytes& bytes = session.message.data;
    // Cutting back to the packet's start makes a repeated packet overwrite its earlier bytes.
    // Example: packet 3 keeps bytes 0–13 and puts its 7 bytes at 14–20.
    bytes.resize((sequence - 1) * PACKET_BYTES);
    bytes.insert(bytes.end(), data.begin() + 1, data.begin() + 1 + PACKET_BYTES);
    session.received = sequence;
    session.nextPacket = static_cast<uint8_t>(sequence + 1);
    session.message.lastMicros = event.epochMicros;
    // Taking the announced last packet completes the message with no error.
    if (sequence == session.packets) End(found, {});
}

void J1939Transport::End(std::map<uint16_t, Session>::iterator session, std::string error) {
    // The message and size are taken out before the entry is erased, and the sink runs only after
    // the erase.
    J1939Message message = std::move(session->second.message);
    const size_t size = session->second.size;
    m_sessions.erase(session);
    // Example: 20 bytes sent in 3 packets arrive as 21 bytes and are cut back to 20.
    if (message.data.size() > size) message.data.resize(size);  // the last packet's filler
    message.error = std::move(error);
    // An end with no error but fewer bytes than announced is still marked broken.
    if (message.error.empty() && message.data.size() < size) message.error = "cut short";
    m_sink(std::move(message));
}

std::string J1939Transport::TimedOut(const Session& session) {
    return "timed out after " + PacketsText(session.received, session.packets);
}

int64_t J1939Transport::Timeout(const Session& session) {
    return session.broadcast ? BROADCAST_TIMEOUT : CONNECTION_TIMEOUT;
}

void J1939Transport::Expire(int64_t nowMicros) {
    for (auto session = m_sessions.begin(); session != m_sessions.end();) {
        // The next iterator is taken before End can erase the current session, so the loop stays
        // valid.
        const auto next = std::next(session);
        if (nowMicros - session->second.message.lastMicros > Timeout(session->second))
            End(session, TimedOut(session->second));
        session = next;
    }
}

void J1939Transport::Finish() {
    // Each pass ends the first remaining session, in key order, until none are left.
    while (!m_sessions.empty())
        End(m_sessions.begin(),
            "cut off after " + PacketsText(m_sessions.begin()->second.received, m_sessions.begin()->second.packets));
}

}  // namespace tovrin
