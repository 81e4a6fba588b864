// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocols/isotp_message.h"

namespace tovrin {

enum class UdsKind : uint8_t { Request, Positive, Negative };

// A data identifier and the value an answer gave it.
struct UdsRecord {
    uint16_t did = 0;
    Bytes value;
};

// A fault code of ReadDTCInformation: three bytes and its status bits.
struct UdsDtc {
    uint32_t code = 0;
    uint8_t status = 0;
};

// One UDS message, decoded: what a view lists and the command line prints.
struct UdsMessage {
    UdsKind kind = UdsKind::Request;
    uint8_t sid = 0;                     // the request's service, in its answers too
    std::optional<uint8_t> subFunction;  // without the suppress bit
    bool suppressPositive = false;
    uint8_t nrc = 0;                   // a negative answer's code
    std::vector<uint16_t> dids;        // ReadDataByIdentifier: asked for
    std::vector<UdsRecord> records;    // ReadDataByIdentifier: answered
    std::vector<UdsDtc> dtcs;          // ReadDTCInformation lists
    std::optional<uint16_t> dtcCount;  // ReadDTCInformation counts
    std::string text;

    bool Pending() const;
};

// The message, or nothing when its first byte is no UDS request or answer (the OBD-II
// services 01..0A are none). `request`, the request it answers when known, lets an
// answer that names several data identifiers be split at each.
std::optional<UdsMessage> DecodeUds(std::span<const uint8_t> payload, const UdsMessage* request = nullptr);

// A three-byte fault code as six hex digits.
std::string UdsDtcText(uint32_t code);

}  // namespace tovrin
