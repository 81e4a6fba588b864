// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/slcan_session.h"

#include <array>
#include <cstdio>

#include "bridge/slcan_frame_line.h"
#include "config/start_command.h"

namespace tovrin::bridge {
namespace {

// The reply for a command that succeeded.
constexpr std::string_view OK = "\r";
// The reply for a refused or malformed command.
constexpr std::string_view ERROR = "\a";
// The longest command is T with 8 data bytes: 26 characters.
constexpr size_t LINE_MAX = 64;
// Time stamps wrap every minute, so the highest is 59999 ms, EA5F.
constexpr int64_t STAMP_WRAP_MILLIS = 60000;

// S0..S8 as positions of the converter's standard table: 10k, 20k, 50k, 100k, 125k,
// 250k, 500k, 800k, 1M.
constexpr std::array<int, 9> STANDARD_ENTRY_OF_RATE{10, 9, 8, 7, 6, 4, 2, 1, 0};
// S9 uses the custom timing below rather than the standard table.
constexpr int CUSTOM_RATE_INDEX = 9;
// 36 MHz / (27 x (1 + 11 + 4) time quanta) = 83 333 bit/s.
constexpr int CUSTOM_BS1_ENTRY = 10;
constexpr int CUSTOM_BS2_ENTRY = 3;
constexpr int CUSTOM_PRESCALER = 27;
// Work mode entries in the converter's table, for O and L.
constexpr int NORMAL_MODE_ENTRY = 0;
constexpr int SILENT_MODE_ENTRY = 2;

// Bits of the F reply.
constexpr uint8_t FLAG_ERROR_WARNING = 0x04;
constexpr uint8_t FLAG_DATA_OVERRUN = 0x08;
constexpr uint8_t FLAG_ERROR_PASSIVE = 0x20;
constexpr uint8_t FLAG_BUS_ERROR = 0x80;
constexpr uint8_t LAST_ERROR_CODE_BITS = 0x07;
// Last error codes 0 (none) and 7 are not treated as bus errors.
constexpr uint8_t SET_BY_SOFTWARE = 7;  // a last error code that is no bus error

}  // namespace

// Report field 4 sets the warning bit, field 3 the passive bit, and field 2 or a real last error
// code the bus error bit. A report with field 3 set and last error 7 gives 0x20, which is sent as
// "F20".
uint8_t SlcanStatusFlags(const BusStateReport& report, bool overrun) {
    const uint8_t lastError = report[5] & LAST_ERROR_CODE_BITS;
    uint8_t flags = 0;
    if (report[4]) flags |= FLAG_ERROR_WARNING;
    if (report[3]) flags |= FLAG_ERROR_PASSIVE;
    if (report[2] || (lastError != 0 && lastError != SET_BY_SOFTWARE)) flags |= FLAG_BUS_ERROR;
    if (overrun) flags |= FLAG_DATA_OVERRUN;
    return flags;
}

SettingsPacket SlcanStartCommand(int rateIndex, bool silent) {
    StartCommandInput input;
    if (rateIndex == CUSTOM_RATE_INDEX) {
        input.customBitRate = true;
        input.bs1Entry = CUSTOM_BS1_ENTRY;
        input.bs2Entry = CUSTOM_BS2_ENTRY;
        input.prescaler = CUSTOM_PRESCALER;
    } else {
        // S6 (500k) maps to entry 2 of the table; .at throws for an index past S8, but
        // ParseSlcanCommand lets through only 0 to 9.
        input.standardEntry = STANDARD_ENTRY_OF_RATE.at(static_cast<size_t>(rateIndex));
    }
    input.workModeEntry = silent ? SILENT_MODE_ENTRY : NORMAL_MODE_ENTRY;
    // Identifiers of eight characters are never refused.
    return *BuildStartCommand(input).value;
}

// New bytes queue behind any held back while F waits, so commands are always answered in the order
// sent.
void SlcanSession::Take(std::string_view bytes, Clock::time_point, SessionIo& io) {
    m_unread.append(bytes);
    Process(io);
}

void SlcanSession::Process(SessionIo& io) {
    size_t used = 0;
    // Reading stops at F, so later commands are answered only after F's reply.
    while (used < m_unread.size() && !m_awaitingStatus) {
        const char c = m_unread[used++];
        if (c == '\r')
            EndLine(io);
        else if (c == '\n' && m_line.empty())
            continue;  // a terminal's CR LF
        else if (m_line.size() < LINE_MAX)
            m_line += c;
        else
            m_lineTooLong = true;
    }
    // Only the bytes looked at are removed; the rest wait for ResumeWithBusState.
    m_unread.erase(0, used);
}

void SlcanSession::EndLine(SessionIo& io) {
    const bool tooLong = m_lineTooLong;
    const std::string line = std::move(m_line);
    m_line.clear();
    m_lineTooLong = false;
    // A bare CR gets no reply at all.
    if (line.empty() && !tooLong) return;  // clients clear the line with bare CRs
    const auto command = tooLong ? std::nullopt : ParseSlcanCommand(line);
    if (command)
        Execute(*command, io);
    else
        io.out.Reply(ERROR);
}

void SlcanSession::Execute(const SlcanCommand& command, SessionIo& io) {
    switch (command.op) {
        case SlcanOp::SetBitRate:
            // The bit rate can change only while the channel is closed.
            if (m_channel != Channel::Closed) return io.out.Reply(ERROR);
            m_rateIndex = command.rateIndex;
            return io.out.Reply(OK);
        case SlcanOp::Open:
            return OpenChannel(Channel::Open, io);
        case SlcanOp::OpenListening:
            return OpenChannel(Channel::Listening, io);
        case SlcanOp::Close:
            // C is always answered with OK, even when the channel is already closed.
            m_channel = Channel::Closed;
            return io.out.Reply(OK);
        case SlcanOp::Send:
            // Only an open channel sends: a listening channel is silent and answers BEL.
            if (m_channel != Channel::Open) return io.out.Reply(ERROR);
            // The frame travels with its packet so that it can be shown as sent.
            io.toConverter.push_back({BuildDataPacket(command.frame), command.frame});
            return io.out.Reply(OK);
        case SlcanOp::ReadStatus:
            // There is no reply yet: AwaitingBusState now returns true, and the reply comes from
            // ResumeWithBusState.
            m_awaitingStatus = true;
            return;
        case SlcanOp::Version:
            return io.out.Reply(SLCAN_VERSION_REPLY);
        case SlcanOp::VersionDetail:
            return io.out.Reply(SLCAN_VERSION_DETAIL_REPLY);
        case SlcanOp::SerialNumber:
            return io.out.Reply(SLCAN_SERIAL_REPLY);
        case SlcanOp::Timestamps:
            m_timestamps = command.timestamps;
            return io.out.Reply(OK);
        case SlcanOp::Acceptance:
            return io.out.Reply(OK);
    }
}

void SlcanSession::OpenChannel(Channel channel, SessionIo& io) {
    // Opening needs a closed channel and a bit rate set earlier by S.
    if (m_channel != Channel::Closed || !m_rateIndex) return io.out.Reply(ERROR);
    const SettingsPacket start = SlcanStartCommand(*m_rateIndex, channel == Channel::Listening);
    io.toConverter.push_back({Bytes(start.begin(), start.end()), std::nullopt});
    // The channel counts as open as soon as the start command is queued, without waiting for the
    // converter.
    m_channel = channel;
    io.out.Reply(OK);
}

void SlcanSession::ResumeWithBusState(const std::optional<BusStateReport>& report, Clock::time_point, SessionIo& io) {
    if (!m_awaitingStatus) return;
    m_awaitingStatus = false;
    // Any frame dropped since the last F sets the overrun bit; the first F compares against 0.
    const bool overrun = io.out.DroppedFrames() != m_droppedAtLastStatus;
    m_droppedAtLastStatus = io.out.DroppedFrames();
    char reply[8];
    // With no report known, every report field is 0, so only the overrun bit can show. "F", two
    // hex digits, CR and NUL fit in the 8 bytes.
    std::snprintf(reply, sizeof reply, "F%02X\r", SlcanStatusFlags(report.value_or(BusStateReport{}), overrun));
    io.out.Reply(reply);
    // Goes on with any commands held back behind F.
    Process(io);
}

std::string SlcanSession::FrameText(const ReceivedFrame& received, Clock::time_point) const {
    // An empty text means a closed channel gets no frames.
    if (m_channel == Channel::Closed) return {};
    std::optional<int> stamp;
    // epochMicros 125000000 gives 125000 ms, and 125000 % 60000 = 5000, written as 1388.
    if (m_timestamps) stamp = static_cast<int>(received.epochMicros / 1000 % STAMP_WRAP_MILLIS);
    return SlcanFrameLine(received.frame, stamp);
}

}  // namespace tovrin::bridge
