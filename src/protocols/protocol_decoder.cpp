// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_decoder.h"

#include "protocols/diagnostic_codes.h"
#include "protocols/j1939_summary.h"

namespace tovrin {
namespace {

// Expiry runs at most once per 100 ms of frame time, the timestamps being in microseconds, rather
// than on every frame.
constexpr int64_t EXPIRY_PERIOD = 100'000;

// A summary such as "ISO-TP 12 bytes in 2 frames"; the frame count is left out for a single-frame
// message.
std::string IsoTpText(const IsoTpMessage& message) {
    std::string text = "ISO-TP " + std::to_string(message.payload.size()) + " bytes";
    if (message.frames > 1) text += " in " + std::to_string(message.frames) + " frames";
    return text;
}

}  // namespace

// An enum value outside the four cases gives an empty name.
std::string_view ProtocolName(Protocol protocol) {
    switch (protocol) {
        case Protocol::IsoTp:
            return "isotp";
        case Protocol::Uds:
            return "uds";
        case Protocol::Obd:
            return "obd";
        case Protocol::J1939:
            return "j1939";
    }
    return "";
}

// The inverse of ProtocolName; the comparison is exact, so "UDS" finds nothing.
std::optional<Protocol> ProtocolNamed(std::string_view name) {
    for (const Protocol protocol : {Protocol::IsoTp, Protocol::Uds, Protocol::Obd, Protocol::J1939})
        if (ProtocolName(protocol) == name) return protocol;
    return std::nullopt;
}

ProtocolDecoder::ProtocolDecoder(const ProtocolChoice& choice, const std::vector<IsoTpPair>& pairs, Sink sink)
    : m_choice(choice), m_sink(std::move(sink)) {
    // The observers are built only for the protocols chosen, and their callbacks capture this, so
    // each finished message is routed back into this object.
    if (choice.IsoTpFamily()) m_isoTp.emplace([this](IsoTpMessage&& message) { TakeIsoTp(std::move(message)); }, pairs);
    if (choice.j1939) m_transport.emplace([this](J1939Message&& message) { TakeJ1939(std::move(message)); });
}

void ProtocolDecoder::Feed(const FrameEvent& event) {
    // m_nextExpiry starts at 0, so the first frame runs Expire; expiring before feeding clears
    // stale transfers and requests ahead of the new frame.
    if (event.epochMicros >= m_nextExpiry) {
        Expire(event.epochMicros);
        m_nextExpiry = event.epochMicros + EXPIRY_PERIOD;
    }
    // The same frame goes on to J1939 as well, so one extended frame can yield both an ISO-TP and
    // a J1939 message.
    if (m_isoTp) m_isoTp->Feed(event);
    const CanFrame& frame = event.frame;
    if (!m_transport || !frame.extended() || frame.remote()) return;
    const J1939Id id = ReadJ1939Id(BusIdentifier(frame));
    // A true return means the transport took the frame into a multi-frame group; any other
    // extended data frame is a group of its own, with only the carried bytes as data.
    if (m_transport->Feed(event, id)) return;
    J1939Message message;
    message.firstMicros = message.lastMicros = event.epochMicros;
    message.priority = id.priority;
    message.pgn = id.pgn;
    message.source = id.source;
    message.destination = id.destination;
    message.sent = event.sent;
    message.data.assign(frame.data.begin(), frame.data.begin() + frame.carried);
    TakeJ1939(std::move(message));
}

void ProtocolDecoder::Expire(int64_t nowMicros) {
    if (m_isoTp) m_isoTp->Expire(nowMicros);
    if (m_transport) m_transport->Expire(nowMicros);
    for (const OpenRequest& request : m_pairing.Expire(nowMicros)) TellUnanswered(request);
}

void ProtocolDecoder::Finish() {
    if (m_isoTp) m_isoTp->Finish();
    if (m_transport) m_transport->Finish();
}

void ProtocolDecoder::TakeIsoTp(IsoTpMessage&& message) {
    // A broken transfer is handed on as ISO-TP with its error, whichever of the three ISO-TP
    // protocols was chosen.
    if (!message.Whole()) {
        DecodedMessage broken = FromIsoTp(message, Protocol::IsoTp);
        broken.error = std::move(message.error);
        return m_sink(std::move(broken));
    }
    // OBD-II is tried before UDS, so a payload both decoders accept comes out as OBD-II; a message
    // neither takes is dropped unless plain ISO-TP was chosen.
    if (TakeObd(message) || TakeUds(message) || !m_choice.isoTp) return;
    DecodedMessage decoded = FromIsoTp(message, Protocol::IsoTp);
    decoded.text = IsoTpText(message);
    m_sink(std::move(decoded));
}

bool ProtocolDecoder::TakeObd(const IsoTpMessage& message) {
    if (!m_choice.obd) return false;
    std::optional<ObdMessage> obd = DecodeObd(message.payload);
    if (!obd) return false;
    DecodedMessage decoded = FromIsoTp(message, Protocol::Obd);
    // An OBD-II request is recorded for pairing; an answer gets its request's time and how many
    // response-pending answers came before it. OBD-II requests never suppress the positive answer.
    if (const std::optional<OpenRequest> request = Pair(message, !obd->answer, false)) {
        decoded.requestMicros = request->micros;
        decoded.pendings = request->pendings;
    }
    decoded.text = obd->text;
    decoded.obd = std::move(obd);
    m_sink(std::move(decoded));
    return true;
}

bool ProtocolDecoder::TakeUds(const IsoTpMessage& message) {
    if (!m_choice.uds) return false;
    std::optional<UdsMessage> uds = DecodeUds(message.payload);
    if (!uds) return false;
    DecodedMessage decoded = FromIsoTp(message, Protocol::Uds);
    const bool request = uds->kind == UdsKind::Request;
    // UDS requests pass on their suppress-positive bit, so a silence they asked for is not
    // reported as unanswered.
    if (const std::optional<OpenRequest> asked = Pair(message, request, uds->suppressPositive)) {
        decoded.requestMicros = asked->micros;
        decoded.pendings = asked->pendings;
        // Now that its request is known, an answer with several identifiers can be split.
        if (uds->kind == UdsKind::Positive)
            if (const std::optional<UdsMessage> question = DecodeUds(asked->payload))
                uds = DecodeUds(message.payload, &*question);
    }
    decoded.text = uds->text;
    decoded.uds = std::move(uds);
    m_sink(std::move(decoded));
    return true;
}

std::optional<OpenRequest> ProtocolDecoder::Pair(const IsoTpMessage& message, bool request, bool suppressPositive) {
    const Bytes& payload = message.payload;
    if (request) {
        // The first payload byte is the service an answer must match.
        m_pairing.Ask(message, payload[0], suppressPositive);
        return std::nullopt;
    }
    const std::optional<ServiceAnswer> answer = ReadServiceAnswer(payload);
    // An answer whose service cannot be read pairs with nothing.
    return answer ? m_pairing.Answer(message, answer->sid, answer->Pending()) : std::nullopt;
}

void ProtocolDecoder::TellUnanswered(const OpenRequest& request) {
    DecodedMessage decoded;
    std::string asked;
    // The stored request is decoded again in the same OBD-II-then-UDS order as on arrival, and
    // nothing is reported if that protocol was not chosen.
    if (const std::optional<ObdMessage> obd = DecodeObd(request.payload)) {
        if (!m_choice.obd) return;
        decoded.protocol = Protocol::Obd;
        asked = obd->text;
    } else if (const std::optional<UdsMessage> uds = DecodeUds(request.payload)) {
        if (!m_choice.uds) return;
        decoded.protocol = Protocol::Uds;
        asked = uds->text;
    } else {
        return;
    }
    decoded.firstMicros = decoded.micros = request.micros;
    decoded.source = request.from.id;
    if (request.to) decoded.destination = request.to->id;
    decoded.extended = request.from.extended;
    decoded.data = request.payload;
    decoded.pendings = request.pendings;
    // A request that drew response-pending answers but no final one is told apart from one that
    // drew nothing at all.
    decoded.error = (request.pendings ? "no final response to " : "no response to ") + asked;
    m_sink(std::move(decoded));
}

DecodedMessage ProtocolDecoder::FromIsoTp(const IsoTpMessage& message, Protocol protocol) const {
    DecodedMessage decoded;
    decoded.protocol = protocol;
    decoded.firstMicros = message.firstMicros;
    // micros is the time of the last frame, firstMicros that of the first.
    decoded.micros = message.lastMicros;
    decoded.source = message.source.id;
    if (message.target) decoded.destination = message.target->id;
    decoded.extended = message.source.extended;
    decoded.sent = message.sent;
    decoded.data = message.payload;
    return decoded;
}

void ProtocolDecoder::TakeJ1939(J1939Message&& message) {
    DecodedMessage decoded;
    decoded.protocol = Protocol::J1939;
    decoded.firstMicros = message.firstMicros;
    decoded.micros = message.lastMicros;
    decoded.source = message.source;
    decoded.destination = message.destination;
    decoded.sent = message.sent;
    decoded.pgn = message.pgn;
    decoded.priority = message.priority;
    // Only a complete group gets a summary, and DM1/DM2 groups their fault list; an incomplete one
    // carries its error instead.
    if (message.Whole()) {
        decoded.text = J1939Summary(message);
        if (message.pgn == J1939_DM1 || message.pgn == J1939_DM2)
            decoded.diagnosis = DecodeJ1939Diagnosis(message.data);
    } else {
        decoded.error = std::move(message.error);
    }
    // The data is moved out last because the summary and the diagnosis above read it.
    decoded.data = std::move(message.data);
    m_sink(std::move(decoded));
}

}  // namespace tovrin
