// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "frame/frame_event.h"
#include "protocols/isotp_assembly.h"
#include "protocols/isotp_endpoint.h"
#include "protocols/isotp_message.h"

namespace tovrin {

// Watches the frames of a bus and puts together the ISO-TP messages on it, for every
// pair of identifiers seen talking: the OBD-II identifiers (7DF, 7E0-7EF, 18DB33F1,
// 18DAxxyy) and the pairs given are known from the start; others are found when a
// first frame on an identifier is answered by a flow control or followed by its first
// consecutive frame. Broken transfers come out too, with what they had received.
class IsoTpObserver {
public:
    using Sink = std::function<void(IsoTpMessage&&)>;

    explicit IsoTpObserver(Sink sink, const std::vector<IsoTpPair>& pairs = {});

    void Feed(const FrameEvent& event);
    // Transfers that have heard nothing for a second end as timed out.
    void Expire(int64_t nowMicros);
    // Every transfer still open ends as cut off (the end of a log).
    void Finish();

private:
    // Known: speaks ISO-TP. Tentative: sent a first frame, not yet shown to speak it.
    // Unknown: neither (kept for a while, then forgotten).
    enum class Role : uint8_t { Unknown, Tentative, Known };
    // What one endpoint sends, and the transfer it has open.
    struct Side {
        Role role = Role::Known;
        IsoTpEndpoint self;
        std::optional<IsoTpEndpoint> partner;
        bool functional = false;
        bool sent = false;
        IsoTpAssembly transfer;
        std::optional<IsoTpFlow> flow;
    };
    // Everything sent on one identifier: one side, or one per address byte.
    struct Node {
        bool addressed = false;
        Side plain;
        std::vector<Side> byAddress;
    };

    static uint32_t Key(uint32_t id, bool extended) { return id | (extended ? 0x80000000u : 0); }
    static uint32_t Key(const IsoTpEndpoint& endpoint) { return Key(endpoint.id, endpoint.extended); }

    void AddPair(const IsoTpEndpoint& from, const IsoTpEndpoint& to);
    void AddKnown(const IsoTpEndpoint& self, std::optional<IsoTpEndpoint> partner, bool functional);
    Node* FindNode(uint32_t id, bool extended);
    Side* FindSide(const IsoTpEndpoint& endpoint);
    void Discover(const FrameEvent& event, Node* unknown);
    void Take(Side& side, const IsoTpFrame& frame, const FrameEvent& event);
    void TakeConsecutive(Side& side, const IsoTpFrame& frame, int64_t micros);
    void TakeFlowControl(const Side& side, const IsoTpFrame& frame, int64_t micros);
    void Confirm(Side& side);
    // Ends the side's open transfer: whole, or with the fault (silently for a side
    // not yet known to speak ISO-TP).
    void End(Side& side, std::string error);
    void ExpireSide(Side& side, int64_t nowMicros);

    Sink m_sink;
    std::unordered_map<uint32_t, Node> m_nodes;
    // The last first frame on an identifier not yet known, for a flow control to answer.
    std::optional<uint32_t> m_awaitingFlow;
    int64_t m_nextExpiry = 0;
};

}  // namespace tovrin
