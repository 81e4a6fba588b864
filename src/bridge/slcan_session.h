// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "bridge/client_session.h"
#include "bridge/slcan_command.h"

namespace tovrin::bridge {

// The replies a client parses; hardware 07, software 10, as the program's version.
inline constexpr std::string_view SLCAN_VERSION_REPLY = "V0710\r";
inline constexpr std::string_view SLCAN_VERSION_DETAIL_REPLY = "v0710\r";
inline constexpr std::string_view SLCAN_SERIAL_REPLY = "NTOVR\r";

// The status flags of F from a bus state report, and data overrun when this client
// lost frames since it last asked.
uint8_t SlcanStatusFlags(const BusStateReport& report, bool overrun);

// The start command for S0..S9 (S9: 83.3 kbit/s by custom timing) in normal or
// silent mode, every identifier let through.
SettingsPacket SlcanStartCommand(int rateIndex, bool silent);

// An SLCAN client: commands are lines ending in CR, answered with CR or BEL; frames
// flow to it only while its channel is open.
class SlcanSession final : public ClientSession {
public:
    void Take(std::string_view bytes, Clock::time_point now, SessionIo& io) override;
    std::string FrameText(const ReceivedFrame& frame, Clock::time_point now) const override;
    bool AwaitingBusState() const override { return m_awaitingStatus; }
    void ResumeWithBusState(const std::optional<BusStateReport>& report, Clock::time_point now, SessionIo& io) override;

private:
    enum class Channel { Closed, Open, Listening };

    void Process(SessionIo& io);
    void EndLine(SessionIo& io);
    void Execute(const SlcanCommand& command, SessionIo& io);
    void OpenChannel(Channel channel, SessionIo& io);

    std::string m_unread;  // bytes not looked at yet: they wait while F waits
    std::string m_line;
    bool m_lineTooLong = false;
    bool m_awaitingStatus = false;
    uint64_t m_droppedAtLastStatus = 0;

    std::optional<int> m_rateIndex;
    Channel m_channel = Channel::Closed;
    bool m_timestamps = false;
};

}  // namespace tovrin::bridge
