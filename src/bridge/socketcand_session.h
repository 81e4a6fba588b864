// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "bridge/client_session.h"
#include "bridge/socketcand_element.h"

namespace tovrin::bridge {

// "< frame 123 1796997807.045123 1122 >": identifier in 3 or 8 upper-case hex
// digits, time of reception, data as contiguous hex.
std::string SocketcandFrameElement(const ReceivedFrame& received);

// A socketcand client in raw mode: "< hi >", "< open BUS >" answered "< ok >",
// "< rawmode >" answered "< ok >", then frames both ways. Each greeting and each
// "< ok >" is a write of its own, and no frame comes close behind the last "< ok >",
// so a client that reads each answer with one read gets exactly that answer.
class SocketcandSession final : public ClientSession {
public:
    // How long frames wait after the raw mode "< ok >".
    static constexpr std::chrono::milliseconds RAW_MODE_SETTLE{50};

    explicit SocketcandSession(std::string busName) : m_busName(std::move(busName)) {}

    void Begin(SessionIo& io) override;
    void Take(std::string_view bytes, Clock::time_point now, SessionIo& io) override;
    // Remote frames have no form in raw mode and are left out.
    std::string FrameText(const ReceivedFrame& frame, Clock::time_point now) const override;
    std::string Farewell(const std::string& why) const override;
    bool HandshakeDone() const override { return m_state == State::Raw; }
    bool Finished() const override { return m_state == State::Refused; }

private:
    enum class State { Greeted, Opened, Raw, Refused };

    void Handle(const SocketcandElement& element, Clock::time_point now, SessionIo& io);
    void Open(const std::vector<std::string>& words, SessionIo& io);
    void Send(const std::vector<std::string>& words, SessionIo& io);

    std::string m_busName;
    SocketcandElementReader m_reader;
    State m_state = State::Greeted;
    Clock::time_point m_framesFrom;
};

}  // namespace tovrin::bridge
