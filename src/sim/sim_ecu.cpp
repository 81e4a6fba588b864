// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_ecu.h"

#include <algorithm>
#include <limits>
#include <span>

#include "protocols/diagnostic_codes.h"
#include "protocols/isotp_frame.h"
#include "protocols/obd_identifiers.h"

namespace tovrin::sim {
namespace {

// The byte that fills the unused tail of the ECU's frames.
constexpr uint8_t PADDING = 0xAA;
constexpr uint32_t ANSWER_29 = 0x18DAF110;           // the ECU at address 0x10 to the tester at 0xF1
constexpr int64_t PENDING_EVERY_MICROS = 2'000'000;  // well inside a tester's five seconds

IsoTpEndpoint Endpoint(uint32_t id, bool extended) { return {id, extended, std::nullopt}; }

}  // namespace

SimEcu::SimEcu(const SimEcuSettings& settings) : m_settings(settings), m_start(Clock::now()) {
    // Each line pairs a channel, between the ECU's answer identifier and the tester's physical
    // identifier, with the functional identifier that requests to every ECU use.
    const auto line = [&](uint32_t own, uint32_t tester, uint32_t everyone, bool extended) {
        return Line{IsoTpChannel({Endpoint(own, extended), Endpoint(tester, extended), PADDING, settings.blockSize,
                                  settings.stMin}),
                    Endpoint(everyone, extended),
                    {}};
    };
    // The 11-bit line comes first and the 29-bit line second. For the 29-bit line, the tester's
    // identifier is ANSWER_29 with its addresses swapped.
    m_lines.push_back(line(OBD_FIRST_REQUEST + OBD_ANSWER_DISTANCE, OBD_FIRST_REQUEST, OBD_TO_EVERY_ECU, false));
    m_lines.push_back(line(ANSWER_29, SwapAddresses(ANSWER_29), OBD_TO_EVERY_ECU_29, true));
}

int64_t SimEcu::Micros(Clock::time_point at) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(at - m_start).count();
}

void SimEcu::Take(const CanFrame& frame, Clock::time_point now) {
    // Times are microseconds since construction, shared by both lines and their channels.
    const int64_t micros = Micros(now);
    for (Line& line : m_lines) {
        // A frame the channel claims is handled only by that line. Every whole message it
        // completes is answered as a physical request.
        if (line.channel.Take(frame, micros)) {
            while (std::optional<IsoTpMessage> message = line.channel.TakeReceived())
                if (message->Whole()) Request(line, message->payload, false, micros);
            return;
        }
        // A frame that matches neither the channel nor the functional identifier goes on to the
        // next line; it may match no line at all.
        if (!FromEndpoint(frame, line.functional)) continue;
        // A request to every ECU is a single frame.
        const IsoTpRead read = ReadIsoTpFrame(std::span(frame.data.data(), frame.carried));
        // A functional frame is answered only when it reads as a single frame. Either way, no
        // later line sees it.
        if (read.frame && read.frame->kind == IsoTpFrameKind::Single)
            Request(line, Bytes(read.frame->payload.begin(), read.frame->payload.end()), true, micros);
        return;
    }
}

void SimEcu::Request(Line& line, const Bytes& request, bool toEveryEcu, int64_t nowMicros) {
    // Services get the time in seconds since start. A result of nullopt sends nothing.
    std::optional<Bytes> answer = m_services.Answer(request, toEveryEcu, static_cast<double>(nowMicros) / 1e6);
    if (!answer) return;
    int64_t at = nowMicros;
    // A slow request with a positive answer gets "response pending" at once and then every two
    // seconds. With 300 ms there is one pending message at 0 and the answer at 300 ms. With 5 s,
    // pending messages go out at 0, 2 and 4 s and the answer at 5 s.
    if (EcuServices::Slow(request) && answer->front() != NEGATIVE_ANSWER) {
        const int64_t ready = nowMicros + std::chrono::microseconds(m_settings.dtcReadTime).count();
        for (; at < ready; at += PENDING_EVERY_MICROS)
            line.outgoing.push_back({at, Bytes{NEGATIVE_ANSWER, request.front(), NRC_RESPONSE_PENDING}});
        // This keeps the answer from waiting for the next two-second slot.
        at = ready;
    }
    line.outgoing.push_back({at, std::move(*answer)});
}

std::optional<CanFrame> SimEcu::Due(Clock::time_point now) {
    const int64_t micros = Micros(now);
    for (Line& line : m_lines) {
        // A queued message starts only once its time has come and only while the channel is idle,
        // so answers go out one after another.
        if (!line.channel.Sending() && !line.outgoing.empty() && line.outgoing.front().micros <= micros) {
            line.channel.Send(std::move(line.outgoing.front().message), micros);
            line.outgoing.pop_front();
        }
        const std::optional<CanFrame> frame = line.channel.Due(micros);
        // A tester that stopped listening, a request that broke off: nothing to answer.
        line.channel.TakeSendFault();
        while (line.channel.TakeReceived()) {
        }
        if (frame) {
            m_sent.push_back({*frame, now});
            // At most one frame per call, and lines later in the list wait for the next call.
            // Callers loop until nullopt.
            return frame;
        }
    }
    return std::nullopt;
}

SimEcu::Clock::time_point SimEcu::NextDue() const {
    int64_t next = std::numeric_limits<int64_t>::max();
    for (const Line& line : m_lines) {
        next = std::min(next, line.channel.NextMicros());
        // A queued message counts only while its channel is idle, matching the condition in Due.
        if (!line.channel.Sending() && !line.outgoing.empty()) next = std::min(next, line.outgoing.front().micros);
    }
    if (next == std::numeric_limits<int64_t>::max()) return Clock::time_point::max();
    // A time before m_start is clamped to m_start.
    return m_start + std::chrono::microseconds(std::max<int64_t>(next, 0));
}

uint32_t SimEcu::EarlyFrames() const {
    uint32_t early = 0;
    // The sum over both lines.
    for (const Line& line : m_lines) early += line.channel.EarlyFrames();
    return early;
}

}  // namespace tovrin::sim
