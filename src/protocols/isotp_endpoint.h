// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/can_frame.h"

namespace tovrin {

// One side of an ISO-TP conversation: the identifier its frames carry and, with
// extended addressing, the address byte that starts their data.
struct IsoTpEndpoint {
    uint32_t id = 0;
    bool extended = false;
    std::optional<uint8_t> address;

    bool operator==(const IsoTpEndpoint&) const = default;
};

// Two endpoints that answer each other: a tester and an ECU.
struct IsoTpPair {
    IsoTpEndpoint first;
    IsoTpEndpoint second;
};

// "7E0:7E8,18DA10F1:18DAF110,6F1/12:612/F1": pairs split by commas, each two
// identifiers in hex (eight digits: 29 bits, else 11) with "/XX" for an address byte.
// Throws std::invalid_argument naming the part that cannot be read.
std::vector<IsoTpPair> ParseIsoTpPairs(std::string_view text);

// "7E8", "18DAF110", "6F1/12": as the pairs are written.
std::string EndpointText(const IsoTpEndpoint& endpoint);
// The identifier alone: three hex digits for 11 bits, eight for 29.
std::string IdentifierHex(uint32_t id, bool extended);

// Whether a frame travels from the endpoint: its identifier and format, and its first
// byte when the endpoint has an address byte.
bool FromEndpoint(const CanFrame& frame, const IsoTpEndpoint& endpoint);

}  // namespace tovrin
