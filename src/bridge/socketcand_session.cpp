// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/socketcand_session.h"

#include <algorithm>
#include <cstdio>

#include "bridge/hex_text.h"
#include "frame/frame_event.h"

namespace tovrin::bridge {
namespace {

constexpr std::string_view HI = "< hi >";
constexpr std::string_view OK = "< ok >";
constexpr std::string_view ECHO = "< echo >";
constexpr uint8_t CLASSIC_DATA_MAX = 8;

// Every protocol error is one "< error TEXT >" reply, sent without the true flag that the greeting
// and "< ok >" replies pass.
void Error(SessionIo& io, std::string_view text) { io.out.Reply("< error " + std::string(text) + " >"); }

// Matches only an element holding that single word, so "< echo x >" falls through to "unknown
// command".
bool IsOne(const std::vector<std::string>& words, std::string_view word) {
    return words.size() == 1 && words[0] == word;
}

}  // namespace

std::string SocketcandFrameElement(const ReceivedFrame& received) {
    const CanFrame& frame = received.frame;
    std::string text = "< frame ";
    // Extended identifiers take 8 hex digits, standard ones 3.
    AppendHex(text, BusIdentifier(frame), frame.extended() ? 8 : 3);
    char time[40];
    // epochMicros splits into seconds and a six-digit fraction: 1796997807045123 prints as
    // "1796997807.045123".
    std::snprintf(time, sizeof time, " %lld.%06lld ", static_cast<long long>(received.epochMicros / 1000000),
                  static_cast<long long>(received.epochMicros % 1000000));
    text += time;
    // The smallest of the declared length, the bytes carried and 8, so no byte is read beyond what
    // the frame holds.
    const uint8_t length = std::min({frame.length, frame.carried, CLASSIC_DATA_MAX});
    for (uint8_t i = 0; i < length; ++i) AppendHex(text, frame.data[i], 2);
    // With no data the element closes right after the time's trailing space, as in "< frame 123
    // 1.000000 >".
    text += length ? " >" : ">";
    return text;
}

void SocketcandSession::Begin(SessionIo& io) { io.out.Reply(HI, true); }

void SocketcandSession::Take(std::string_view bytes, Clock::time_point now, SessionIo& io) {
    m_reader.Append(bytes);
    // Once a bus is refused, elements still queued are never handled.
    while (m_state != State::Refused) {
        const auto element = m_reader.Next();
        if (!element) break;
        Handle(*element, now, io);
    }
}

void SocketcandSession::Handle(const SocketcandElement& element, Clock::time_point now, SessionIo& io) {
    const std::vector<std::string>& words = element.words;
    if (element.malformed || words.empty()) return Error(io, "malformed element");
    const std::string& command = words[0];
    if (IsOne(words, "echo")) return io.out.Reply(ECHO);
    if (command == "open") return Open(words, io);
    if (IsOne(words, "rawmode")) {
        if (m_state == State::Greeted) return Error(io, "open a bus first");
        // Only the first rawmode sets the settle deadline; repeating it in Raw keeps the earlier
        // deadline but still answers "< ok >".
        if (m_state != State::Raw) m_framesFrom = now + RAW_MODE_SETTLE;
        m_state = State::Raw;
        return io.out.Reply(OK, true);
    }
    if (command == "send") return Send(words, io);
    if (command == "bcmmode" || command == "controlmode" || command == "isotpmode")
        return Error(io, "only rawmode is offered");
    Error(io, "unknown command");
}

void SocketcandSession::Open(const std::vector<std::string>& words, SessionIo& io) {
    // A second open errors without changing state.
    if (m_state != State::Greeted) return Error(io, "a bus is open already");
    // A wrong bus name, a missing name or extra words end the session: Finished() becomes true and
    // Take stops handling elements.
    if (words.size() != 2 || words[1] != m_busName) {
        m_state = State::Refused;
        return Error(io, "could not open bus");
    }
    m_state = State::Opened;
    io.out.Reply(OK, true);
}

void SocketcandSession::Send(const std::vector<std::string>& words, SessionIo& io) {
    if (m_state != State::Raw) return Error(io, "send needs rawmode");
    const auto frame = ParseSocketcandSend(words);
    if (!frame) return Error(io, "malformed send");
    // The converter gets both the built packet and the parsed frame.
    io.toConverter.push_back({BuildDataPacket(*frame), *frame});
}

std::string SocketcandSession::FrameText(const ReceivedFrame& received, Clock::time_point now) const {
    // An empty string means nothing goes to the client: not yet in raw mode, still inside the
    // settle time, or a remote frame.
    if (m_state != State::Raw || now < m_framesFrom || received.frame.remote()) return {};
    return SocketcandFrameElement(received);
}

// The same form as Error, but returned as text instead of sent.
std::string SocketcandSession::Farewell(const std::string& why) const { return "< error " + why + " >"; }

}  // namespace tovrin::bridge
