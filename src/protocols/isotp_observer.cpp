// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/isotp_observer.h"

#include <span>

#include "protocols/obd_identifiers.h"

namespace tovrin {
namespace {

// A transfer whose latest frame is more than this many microseconds older than the current event
// ends as timed out, either when its side's next frame arrives through Take or at the periodic
// sweep.
constexpr int64_t TRANSFER_TIMEOUT = 1'000'000;  // no next frame for this long breaks a transfer
// A flow control found this soon after an unknown identifier's first frame answers it.
constexpr int64_t FLOW_ANSWER_MAX = 250'000;
// Feed runs Expire at most once per this span of event time.
constexpr int64_t EXPIRY_PERIOD = 100'000;
constexpr size_t CLASSIC_FRAME = 8;

// These are the ranges StMinMicros treats as defined; during discovery a flow control with any
// other STmin is not taken as an answer.
bool ValidStMin(uint8_t stMin) { return stMin <= 0x7F || (stMin >= 0xF1 && stMin <= 0xF9); }

std::span<const uint8_t> DataAfter(const CanFrame& frame, size_t offset) {
    return std::span<const uint8_t>(frame.data.data(), frame.carried).subspan(offset);
}

}  // namespace

// Order matters: AddKnown replaces an existing side with the same identifier and address byte, so
// the given pairs override the built-in OBD entries.
IsoTpObserver::IsoTpObserver(Sink sink, const std::vector<IsoTpPair>& pairs) : m_sink(std::move(sink)) {
    AddKnown({OBD_TO_EVERY_ECU, false, std::nullopt}, std::nullopt, true);
    for (uint32_t n = 0; n < OBD_ECUS; ++n)
        AddPair({OBD_FIRST_REQUEST + n, false, std::nullopt},
                {OBD_FIRST_REQUEST + OBD_ANSWER_DISTANCE + n, false, std::nullopt});
    for (const IsoTpPair& pair : pairs) AddPair(pair.first, pair.second);
}

// Both directions are registered, so a flow control seen on either identifier can reach the other
// side's transfer through its partner.
void IsoTpObserver::AddPair(const IsoTpEndpoint& from, const IsoTpEndpoint& to) {
    AddKnown(from, to, false);
    AddKnown(to, from, false);
}

void IsoTpObserver::AddKnown(const IsoTpEndpoint& self, std::optional<IsoTpEndpoint> partner, bool functional) {
    Node& node = m_nodes[Key(self)];
    Side side;
    side.self = self;
    side.partner = partner;
    side.functional = functional;
    // The latest side added decides how the node is looked up: a plain side makes it unaddressed,
    // one with an address byte makes it addressed.
    if (!self.address) {
        node.addressed = false;
        node.plain = std::move(side);
        return;
    }
    node.addressed = true;
    for (Side& existing : node.byAddress)
        if (existing.self.address == self.address) {
            existing = std::move(side);
            return;
        }
    node.byAddress.push_back(std::move(side));
}

IsoTpObserver::Node* IsoTpObserver::FindNode(uint32_t id, bool extended) {
    if (const auto found = m_nodes.find(Key(id, extended)); found != m_nodes.end()) return &found->second;
    // Unregistered identifiers get an entry on first sight only when they are 29-bit and
    // IsPhysicalFixed or IsFunctionalFixed accepts them; physical ones take SwapAddresses(id) as
    // partner, functional ones get none.
    if (!extended || !(IsPhysicalFixed(id) || IsFunctionalFixed(id))) return nullptr;
    const IsoTpEndpoint self{id, true, std::nullopt};
    if (IsPhysicalFixed(id))
        AddKnown(self, IsoTpEndpoint{SwapAddresses(id), true, std::nullopt}, false);
    else
        AddKnown(self, std::nullopt, true);
    return &m_nodes[Key(id, extended)];
}

IsoTpObserver::Side* IsoTpObserver::FindSide(const IsoTpEndpoint& endpoint) {
    Node* node = FindNode(endpoint.id, endpoint.extended);
    if (!node) return nullptr;
    // A plain side with role Unknown is a guess that discovery dropped, so it is not found.
    if (!node->addressed) return node->plain.role == Role::Unknown ? nullptr : &node->plain;
    for (Side& side : node->byAddress)
        if (side.self.address == endpoint.address) return &side;
    return nullptr;
}

void IsoTpObserver::Feed(const FrameEvent& event) {
    const CanFrame& frame = event.frame;
    if (frame.remote() || frame.carried == 0) return;
    // The sweep runs on event time, so while no frames arrive nothing expires.
    if (event.epochMicros >= m_nextExpiry) {
        Expire(event.epochMicros);
        m_nextExpiry = event.epochMicros + EXPIRY_PERIOD;
    }
    const uint32_t id = BusIdentifier(frame);
    Node* node = FindNode(id, frame.extended());
    // Unregistered identifiers, and plain nodes whose guess was dropped, go to discovery instead
    // of being read.
    if (!node || (!node->addressed && node->plain.role == Role::Unknown)) return Discover(event, node);
    Side* side = &node->plain;
    if (node->addressed) {
        side = nullptr;
        for (Side& candidate : node->byAddress)
            if (candidate.self.address == frame.data[0]) side = &candidate;
        if (!side) return;
    }
    const IsoTpRead read = ReadIsoTpFrame(DataAfter(frame, node->addressed ? 1 : 0));
    if (read.frame) return Take(*side, *read.frame, event);
    // An unreadable frame disproves a tentative guess, and End drops the guess without telling.
    if (side->role == Role::Tentative) return End(*side, {});
    // A frame that is no ISO-TP frame on an identifier that speaks it: told, and its bytes kept.
    IsoTpMessage message;
    // An unreadable frame on a known identifier is told as a one-frame message with length 0, its
    // raw bytes and the reader's fault.
    message.firstMicros = message.lastMicros = event.epochMicros;
    message.source = side->self;
    message.target = side->partner;
    message.functional = side->functional;
    message.sent = event.sent;
    const std::span<const uint8_t> data = DataAfter(frame, node->addressed ? 1 : 0);
    message.payload.assign(data.begin(), data.end());
    message.frames = 1;
    message.error = read.fault;
    m_sink(std::move(message));
}

void IsoTpObserver::Discover(const FrameEvent& event, Node* unknown) {
    const CanFrame& frame = event.frame;
    // Discovery reads from the first data byte, so only identifiers without an address byte can be
    // discovered.
    const IsoTpRead read = ReadIsoTpFrame(DataAfter(frame, 0));
    if (!read.frame) return;
    const uint32_t key = Key(BusIdentifier(frame), frame.extended());
    // Only a full eight-byte first frame starts a guess; its identifier becomes the single one
    // awaiting a flow control, replacing any earlier one.
    if (read.frame->kind == IsoTpFrameKind::First && frame.carried >= CLASSIC_FRAME) {
        Node& node = unknown ? *unknown : m_nodes[key];
        node.addressed = false;
        node.plain = Side{};
        node.plain.role = Role::Tentative;
        node.plain.self = {BusIdentifier(frame), frame.extended(), std::nullopt};
        node.plain.sent = event.sent;
        node.plain.transfer.Open(*read.frame, event.epochMicros);
        m_awaitingFlow = key;
        return;
    }
    // A flow control on the asking identifier itself, or with nothing awaiting, is ignored.
    if (read.frame->kind != IsoTpFrameKind::FlowControl || !m_awaitingFlow || *m_awaitingFlow == key) return;
    const auto asking = m_nodes.find(*m_awaitingFlow);
    if (asking == m_nodes.end()) return;
    Side& asker = asking->second.plain;
    const IsoTpFrame& flow = *read.frame;
    // The answer must come while only the first frame has been seen, in the same format, with a
    // defined status and STmin, within 250 ms: a first frame at 1,000,000 µs is answered by a flow
    // control at 1,200,000 but not at 1,300,000.
    const bool answers = asker.role == Role::Tentative && asker.transfer.IsOpen() && asker.transfer.Frames() == 1 &&
                         asker.self.extended == frame.extended() &&
                         event.epochMicros - asker.transfer.LastMicros() <= FLOW_ANSWER_MAX &&
                         flow.flowStatus <= FLOW_OVERFLOW && ValidStMin(flow.stMin);
    if (!answers) return;
    // The guess stays tentative until a consecutive frame fits; Touch restarts its timeout from
    // the answer.
    asker.partner = IsoTpEndpoint{BusIdentifier(frame), frame.extended(), std::nullopt};
    asker.flow = IsoTpFlow{flow.flowStatus, flow.blockSize, flow.stMin};
    asker.transfer.Touch(event.epochMicros);
    m_awaitingFlow.reset();
}

void IsoTpObserver::Take(Side& side, const IsoTpFrame& frame, const FrameEvent& event) {
    const int64_t now = event.epochMicros;
    // A transfer already stale ends as timed out before this frame can end it with another reason.
    ExpireSide(side, now);
    switch (frame.kind) {
        case IsoTpFrameKind::Single: {
            // A single frame where a longer transfer was guessed drops the guess, and the frame
            // itself is not told.
            if (side.role == Role::Tentative) return End(side, {});
            End(side, "interrupted by a single frame");
            IsoTpMessage message;
            message.firstMicros = message.lastMicros = now;
            message.source = side.self;
            message.target = side.partner;
            message.functional = side.functional;
            message.sent = event.sent;
            message.payload.assign(frame.payload.begin(), frame.payload.end());
            message.length = frame.length;
            message.frames = 1;
            return m_sink(std::move(message));
        }
        case IsoTpFrameKind::First:
            if (side.role == Role::Tentative) {
                // Still only a first frame after a first frame: wait for an answer to the new one.
                side.partner.reset();
                // The new first frame becomes the one awaiting an answer.
                m_awaitingFlow = Key(side.self);
            } else {
                End(side, "interrupted by a new first frame");
            }
            side.transfer.Open(frame, now);
            side.sent = event.sent;
            side.flow.reset();
            return;
        case IsoTpFrameKind::Consecutive:
            return TakeConsecutive(side, frame, now);
        case IsoTpFrameKind::FlowControl:
            // A flow control sent from an identifier guessed to be a sender drops the guess.
            if (side.role == Role::Tentative) return End(side, {});
            return TakeFlowControl(side, frame, now);
    }
}

void IsoTpObserver::TakeConsecutive(Side& side, const IsoTpFrame& frame, int64_t micros) {
    if (!side.transfer.IsOpen()) return;  // its first frame was never seen: nothing to tell
    if (std::optional<std::string> fault = side.transfer.Add(frame, micros)) return End(side, std::move(*fault));
    // The first consecutive frame that fits the sequence confirms a tentative side.
    if (side.role == Role::Tentative) Confirm(side);
    if (side.transfer.Complete()) End(side, {});
}

void IsoTpObserver::TakeFlowControl(const Side& side, const IsoTpFrame& frame, int64_t micros) {
    // The flow control is sent by this side but paces its partner's transfer, so it is applied to
    // the partner's side.
    if (!side.partner) return;
    Side* sender = FindSide(*side.partner);
    if (!sender || !sender->transfer.IsOpen()) return;
    sender->flow = IsoTpFlow{frame.flowStatus, frame.blockSize, frame.stMin};
    // A sender with no known partner learns it from the side that answered.
    if (!sender->partner) sender->partner = side.self;
    if (frame.flowStatus == FLOW_OVERFLOW) return End(*sender, "the receiver reported an overflow");
    if (frame.flowStatus > FLOW_OVERFLOW)
        return End(*sender, "flow control with reserved status " + std::to_string(frame.flowStatus));
    // Continue and wait statuses both only restart the sender's timeout.
    sender->transfer.Touch(micros);
}

void IsoTpObserver::Confirm(Side& side) {
    side.role = Role::Known;
    if (!side.partner) return;
    // Registers the partner as a known plain side pointing back, unless its node is addressed or
    // already known.
    const auto [found, added] = m_nodes.try_emplace(Key(*side.partner));
    Node& node = found->second;
    if (!added && (node.addressed || node.plain.role == Role::Known)) return;
    node.plain.role = Role::Known;
    node.plain.self = *side.partner;
    node.plain.partner = side.self;
}

void IsoTpObserver::End(Side& side, std::string error) {
    if (!side.transfer.IsOpen()) return;
    // A failed guess is closed silently and marked Unknown, which lets Expire erase its node.
    if (side.role == Role::Tentative) {
        side.transfer.Close();
        side.role = Role::Unknown;
        return;
    }
    IsoTpMessage message;
    message.firstMicros = side.transfer.FirstMicros();
    message.lastMicros = side.transfer.LastMicros();
    message.source = side.self;
    message.target = side.partner;
    message.functional = side.functional;
    message.sent = side.sent;
    // Length and frames are read before Close, which leaves the transfer closed.
    message.length = side.transfer.Length();
    message.frames = side.transfer.Frames();
    message.flow = side.flow;
    message.payload = side.transfer.Close();
    message.error = std::move(error);
    m_sink(std::move(message));
}

void IsoTpObserver::ExpireSide(Side& side, int64_t nowMicros) {
    if (side.transfer.IsOpen() && nowMicros - side.transfer.LastMicros() > TRANSFER_TIMEOUT)
        End(side, "timed out waiting for consecutive frame " + std::to_string(side.transfer.NextSequence()));
}

void IsoTpObserver::Expire(int64_t nowMicros) {
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        Node& node = it->second;
        if (node.addressed) {
            for (Side& side : node.byAddress) ExpireSide(side, nowMicros);
        } else {
            ExpireSide(node.plain, nowMicros);
        }
        // Plain nodes whose side is Unknown are erased, and a pending discovery that points at one
        // is cancelled.
        const bool forgotten = !node.addressed && node.plain.role == Role::Unknown;
        if (forgotten && m_awaitingFlow == it->first) m_awaitingFlow.reset();
        it = forgotten ? m_nodes.erase(it) : std::next(it);
    }
}

// Ends every open transfer as cut off; tentative ones are dropped silently by End.
void IsoTpObserver::Finish() {
    for (auto& [key, node] : m_nodes) {
        if (node.addressed) {
            for (Side& side : node.byAddress) End(side, "cut off: no more frames");
        } else {
            End(node.plain, "cut off: no more frames");
        }
    }
}

}  // namespace tovrin
