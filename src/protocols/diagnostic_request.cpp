// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/diagnostic_request.h"

#include <algorithm>
#include <limits>

#include "protocols/diagnostic_codes.h"
#include "protocols/obd_identifiers.h"
#include "protocols/request_pairing.h"
#include "protocols/uds_decoder.h"

namespace tovrin {
namespace {

// Stands for "no time limit" until the request has been sent.
constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();
// Long enough for a negative answer, which is still sent, to a request that asked for
// no positive one.
constexpr int64_t SUPPRESSED_WAIT_MICROS = 500'000;
// After the last answer to a request to every ECU: slower ECUs answer within it.
constexpr int64_t SETTLE_MICROS = 100'000;

// Builds an endpoint from an identifier and its width. The third field is left empty.
IsoTpEndpoint Endpoint(uint32_t id, bool extended) { return {id, extended, std::nullopt}; }

// An endpoint no frame comes from: a request to every ECU has no one partner.
const IsoTpEndpoint NOBODY{0, true, 0};

}  // namespace

DiagnosticRequest::DiagnosticRequest(const IsoTpEndpoint& own, Bytes request, std::optional<uint8_t> padding,
                                     bool functional)
    : m_request(std::move(request)),
      m_padding(padding),
      m_functional(functional),
      m_extended(own.extended),
      m_sender({own, NOBODY, padding, 0, 0}) {
    const std::optional<UdsMessage> uds = DecodeUds(m_request);
    // A request that decodes as UDS with the suppress-positive bit set waits
    // SUPPRESSED_WAIT_MICROS. Every other request waits ANSWER_WAIT_MICROS.
    m_answerWait = uds && uds->suppressPositive ? SUPPRESSED_WAIT_MICROS : ANSWER_WAIT_MICROS;
}

DiagnosticRequest::DiagnosticRequest(const IsoTpEndpoint& own, const IsoTpEndpoint& ecu, Bytes request,
                                     std::optional<uint8_t> padding)
    : DiagnosticRequest(own, std::move(request), padding, false) {
    // The one responder exists from the start. Its channel both sends the request and receives the
    // answer, so it always sits at the front of the list.
    Responder responder;
    responder.channel = std::make_unique<IsoTpChannel>(IsoTpChannel::Settings{own, ecu, padding, 0, 0});
    m_responders.push_back(std::move(responder));
}

DiagnosticRequest DiagnosticRequest::ToEveryEcu(bool extended, Bytes request, std::optional<uint8_t> padding) {
    return DiagnosticRequest(Endpoint(extended ? OBD_TO_EVERY_ECU_29 : OBD_TO_EVERY_ECU, extended), std::move(request),
                             padding, true);
}

void DiagnosticRequest::Start(int64_t nowMicros) {
    IsoTpChannel& sender = m_functional ? m_sender : *m_responders.front().channel;
    if (m_request.empty()) {
        m_fault = "an empty request";
    } else if (m_functional && m_request.size() > 7) {
        m_fault = "a request to every ECU fits one frame: 7 bytes at most";
    } else {
        sender.Send(m_request, nowMicros);
    }
}

DiagnosticRequest::Responder* DiagnosticRequest::ResponderFor(const CanFrame& frame) {
    // A frame from an ECU already heard from goes to that ECU's channel.
    for (Responder& responder : m_responders)
        if (FromEndpoint(frame, responder.channel->Setting().partner)) return &responder;
    // For a request to every ECU, a frame of the right width from any identifier that ObdTesterFor
    // maps gets its own responder, created on its first frame. This is how flow control reaches
    // each answering ECU.
    if (!m_functional || frame.extended() != m_extended) return nullptr;
    const uint32_t id = BusIdentifier(frame);
    const std::optional<IsoTpEndpoint> own = ObdTesterFor(id, m_extended);
    if (!own) return nullptr;
    Responder responder;
    responder.channel =
        std::make_unique<IsoTpChannel>(IsoTpChannel::Settings{*own, Endpoint(id, m_extended), m_padding, 0, 0});
    m_responders.push_back(std::move(responder));
    // The pointer is taken after push_back, so no growth of the vector can invalidate it before
    // Take uses it.
    return &m_responders.back();
}

void DiagnosticRequest::Take(const CanFrame& frame, int64_t nowMicros) {
    Responder* responder = ResponderFor(frame);
    if (!responder) return;
    responder->channel->Take(frame, nowMicros);
    Collect(*responder, nowMicros);
}

void DiagnosticRequest::Collect(Responder& responder, int64_t nowMicros) {
    const uint8_t sid = m_request.front();
    // All received messages are drained. Those that arrive before sending has finished, or after
    // this ECU has already given its final answer, are dropped.
    while (std::optional<IsoTpMessage> message = responder.channel->TakeReceived()) {
        if (responder.answered || !m_sentMicros) continue;
        if (message->Whole()) {
            const std::optional<ServiceAnswer> answer = ReadServiceAnswer(message->payload);
            // A message whose service differs from the request's, or that is too short to be an
            // answer, is ignored. The ECU can still answer later.
            if (!answer || answer->sid != sid) continue;  // not an answer to this request
            if (answer->Pending()) {
                ++responder.pendings;
                // Each "response pending" moves this ECU's deadline to PENDING_WAIT_MICROS after
                // now, counted from the latest one.
                responder.deadline = nowMicros + PENDING_WAIT_MICROS;
                continue;
            }
        }
        // A broken transfer counts as the final answer too, recorded with its error.
        responder.answered = true;
        m_answers.push_back(
            {message->source, message->payload, message->lastMicros, responder.pendings, message->error});
    }
}

std::optional<CanFrame> DiagnosticRequest::Due(int64_t nowMicros) {
    if (!m_fault.empty()) return std::nullopt;
    IsoTpChannel& sender = m_functional ? m_sender : *m_responders.front().channel;
    // The broadcast frame goes first. Responders are asked in order until one yields a frame, so
    // later responders are polled on a following call.
    std::optional<CanFrame> frame = m_functional ? m_sender.Due(nowMicros) : std::nullopt;
    for (Responder& responder : m_responders) {
        if (frame) break;
        frame = responder.channel->Due(nowMicros);
        Collect(responder, nowMicros);  // a timeout may have ended an answer
    }
    if (std::optional<std::string> fault = sender.TakeSendFault()) m_fault = *fault;
    // The wait starts only when the sender has nothing left to send, so a request of several
    // frames counts from its last frame.
    if (!m_sentMicros && m_fault.empty() && !sender.Sending()) m_sentMicros = nowMicros;
    return frame;
}

int64_t DiagnosticRequest::Deadline() const {
    // The deadline is the sending time plus the answer wait. An ECU that said "response pending"
    // and has not answered can only push it later.
    int64_t deadline = m_sentMicros ? *m_sentMicros + m_answerWait : NEVER;
    for (const Responder& responder : m_responders)
        if (!responder.answered && responder.pendings) deadline = std::max(deadline, responder.deadline);
    return deadline;
}

bool DiagnosticRequest::Settled(int64_t nowMicros) const {
    // A request to every ECU settles only after at least one answer has arrived and no ECU is
    // pending or mid-transfer. For example, with the latest answer at 2,000,000 µs it settles at
    // 2,100,000 µs.
    if (m_answers.empty()) return false;
    for (const Responder& responder : m_responders) {
        if (responder.answered) continue;
        if (responder.pendings || responder.channel->Receiving()) return false;
    }
    const int64_t last = std::max_element(m_answers.begin(), m_answers.end(), [](const Answer& a, const Answer& b) {
                             return a.micros < b.micros;
                         })->micros;
    return nowMicros >= last + SETTLE_MICROS;
}

bool DiagnosticRequest::Finished(int64_t nowMicros) const {
    if (!m_fault.empty()) return true;
    if (!m_sentMicros) return false;
    // A request to one ECU finishes on its first final answer, without waiting for the deadline.
    if (!m_functional && m_responders.front().answered) return true;
    return nowMicros >= Deadline() || (m_functional && Settled(nowMicros));
}

int64_t DiagnosticRequest::NextMicros() const {
    int64_t next = Deadline();
    if (m_functional) {
        next = std::min(next, m_sender.NextMicros());
        // The most recent answer decides when settling can next be checked.
        if (!m_answers.empty()) next = std::min(next, m_answers.back().micros + SETTLE_MICROS);
    }
    // The earliest of all channel timers wins, so the caller looks again when any frame or timeout
    // is due.
    for (const Responder& responder : m_responders) next = std::min(next, responder.channel->NextMicros());
    return next;
}

bool DiagnosticRequest::PendingUnanswered() const {
    return std::any_of(m_responders.begin(), m_responders.end(),
                       [](const Responder& r) { return r.pendings && !r.answered; });
}

}  // namespace tovrin
