// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocols/isotp_message.h"
#include "protocols/j1939_dm1.h"
#include "protocols/obd_decoder.h"
#include "protocols/uds_decoder.h"

namespace tovrin {

enum class Protocol : uint8_t { IsoTp, Uds, Obd, J1939 };
// "isotp", "uds", "obd", "j1939"
std::string_view ProtocolName(Protocol protocol);
std::optional<Protocol> ProtocolNamed(std::string_view name);

// One message of a protocol above CAN, as a list of transactions shows it and JSON
// carries it: who sent it to whom, its bytes and a summary, or why it is broken.
struct DecodedMessage {
    Protocol protocol = Protocol::IsoTp;
    int64_t firstMicros = 0;
    int64_t micros = 0;  // its last frame's time
    // CAN identifiers for ISO-TP, UDS and OBD-II (29 bits when `extended`); addresses for J1939.
    uint32_t source = 0;
    std::optional<uint32_t> destination;
    bool extended = false;
    bool sent = false;
    Bytes data;  // the message, or what arrived of a broken one
    std::string text;
    std::string error;  // empty for a whole message
    std::optional<uint32_t> pgn;
    std::optional<uint8_t> priority;
    // An answer's request: when it went, and the "response pending" answers before this one.
    std::optional<int64_t> requestMicros;
    uint32_t pendings = 0;
    // The decoded contents, for a view that shows more than the summary.
    std::optional<UdsMessage> uds;
    std::optional<ObdMessage> obd;
    std::optional<J1939Diagnosis> diagnosis;

    bool Whole() const { return error.empty(); }
};

}  // namespace tovrin
