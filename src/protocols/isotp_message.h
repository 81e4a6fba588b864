// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocols/isotp_endpoint.h"

namespace tovrin {

using Bytes = std::vector<uint8_t>;

// The flow control that paced a transfer, as its receiver sent it.
struct IsoTpFlow {
    uint8_t status = 0;
    uint8_t blockSize = 0;
    uint8_t stMin = 0;
};

// A message carried by ISO-TP: whole, or as much of it as came before its transfer broke.
struct IsoTpMessage {
    int64_t firstMicros = 0;  // its first frame's time
    int64_t lastMicros = 0;   // its last frame's time
    IsoTpEndpoint source;
    // Who answers it: the sender of its flow control, or the partner of a known pair.
    std::optional<IsoTpEndpoint> target;
    bool functional = false;  // sent to every ECU at once (OBD 7DF, 18DB33F1)
    bool sent = false;        // sent by this end
    Bytes payload;
    uint32_t length = 0;  // the length its first frame announced
    uint32_t frames = 0;  // frames that carried it
    std::optional<IsoTpFlow> flow;
    std::string error;  // empty for a whole message

    bool Whole() const { return error.empty(); }
};

}  // namespace tovrin
