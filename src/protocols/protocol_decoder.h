// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "frame/frame_event.h"
#include "frame/j1939_id.h"
#include "protocols/decoded_message.h"
#include "protocols/isotp_observer.h"
#include "protocols/j1939_transport.h"
#include "protocols/request_pairing.h"

namespace tovrin {

struct ProtocolChoice {
    bool isoTp = false;
    bool uds = false;
    bool obd = false;
    bool j1939 = false;

    bool IsoTpFamily() const { return isoTp || uds || obd; }
};

// Listens to frames one by one and hands on the messages of the protocols chosen.
// Each ISO-TP message comes out once: as OBD-II when that is chosen and it is an
// OBD-II message, else as UDS when that is chosen and it is a UDS message, else as
// ISO-TP when that is chosen. Broken ISO-TP transfers come out as ISO-TP whenever
// any of the three is chosen; J1939 gives every 29-bit frame's parameter group, those
// of the transport protocol put together.
class ProtocolDecoder {
public:
    using Sink = std::function<void(DecodedMessage&&)>;

    ProtocolDecoder(const ProtocolChoice& choice, const std::vector<IsoTpPair>& pairs, Sink sink);

    void Feed(const FrameEvent& event);
    // Ends what has waited too long: transfers, sessions, requests owed an answer.
    void Expire(int64_t nowMicros);
    // The end of the frames: what is still open comes out as cut off.
    void Finish();

private:
    void TakeIsoTp(IsoTpMessage&& message);
    void TakeJ1939(J1939Message&& message);
    bool TakeObd(const IsoTpMessage& message);
    bool TakeUds(const IsoTpMessage& message);
    DecodedMessage FromIsoTp(const IsoTpMessage& message, Protocol protocol) const;
    // Pairs a request or an answer; for an answer, the request it belongs to.
    std::optional<OpenRequest> Pair(const IsoTpMessage& message, bool request, bool suppressPositive);
    void TellUnanswered(const OpenRequest& request);

    ProtocolChoice m_choice;
    Sink m_sink;
    std::optional<IsoTpObserver> m_isoTp;
    std::optional<J1939Transport> m_transport;
    RequestPairing m_pairing;
    int64_t m_nextExpiry = 0;
};

}  // namespace tovrin
