// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/j1939_summary.h"

#include <span>

#include "frame/j1939_id.h"
#include "protocols/hex_text.h"
#include "protocols/j1939_dm1.h"

namespace tovrin {
namespace {

constexpr size_t NAME_BYTES = 8;

std::string Address(uint8_t address) { return "0x" + HexText(address, 2); }

// Reads an 18-bit PGN from three little-endian bytes, taking only the low 2 bits of the third
// byte.
uint32_t PgnOf(std::span<const uint8_t> data) {
    return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2] & 0x03u} << 16;
}

std::string AddressesText(const J1939Message& message) {
    std::string text = " SA " + Address(message.source);
    // The destination is shown only when it is not the global address.
    if (message.destination != J1939_GLOBAL_ADDRESS) text += " to " + Address(message.destination);
    return text;
}

std::string NameText(std::span<const uint8_t> data) {
    uint64_t name = 0;
    // The NAME is eight bytes, least significant first. The caller checks that eight bytes are
    // there.
    for (size_t i = 0; i < NAME_BYTES; ++i) name |= uint64_t{data[i]} << (8 * i);
    std::string text =
        "NAME " + HexText(static_cast<uint32_t>(name >> 32), 8) + HexText(static_cast<uint32_t>(name), 8);
    // Fields are cut from the 64-bit NAME: identity is bits 0–20, manufacturer bits 21–31,
    // function bits 40–47 and industry group bits 60–62.
    text += " (identity " + std::to_string(name & 0x1FFFFF) + ", manufacturer " + std::to_string(name >> 21 & 0x7FF) +
            ", function " + std::to_string(name >> 40 & 0xFF) + ", industry group " + std::to_string(name >> 60 & 7) +
            ")";
    return text;
}

std::string AcknowledgementText(std::span<const uint8_t> data) {
    static constexpr const char* CONTROLS[] = {"ACK", "NACK", "access denied", "cannot respond"};
    // Control bytes 0–3 are named and any other is shown as a number. The acknowledged PGN is read
    // from bytes 5–7.
    const std::string control = data[0] < 4 ? CONTROLS[data[0]] : "control " + std::to_string(data[0]);
    return control + " PGN " + std::to_string(PgnOf(data.subspan(5)));
}

}  // namespace

std::string J1939Summary(const J1939Message& message) {
    const std::span<const uint8_t> data(message.data);
    switch (message.pgn) {
        case J1939_DM1:
        case J1939_DM2:
            return std::string(message.pgn == J1939_DM1 ? "J1939 DM1" : "J1939 DM2") + AddressesText(message) + ": " +
                   J1939DiagnosisText(DecodeJ1939Diagnosis(data));
        case J1939_REQUEST:
            // A group too short to read breaks out to the generic line at the end instead of being
            // decoded.
            if (data.size() < 3) break;
            return "J1939 Request" + AddressesText(message) + ": PGN " + std::to_string(PgnOf(data));
        case J1939_ADDRESS_CLAIMED:
            if (data.size() < NAME_BYTES) break;
            // An address claim sent from the null address is shown as a failed claim.
            return std::string(message.source == J1939_NULL_ADDRESS ? "J1939 Cannot Claim Address"
                                                                    : "J1939 Address Claimed") +
                   AddressesText(message) + ": " + NameText(data);
        case J1939_ACKNOWLEDGEMENT:
            if (data.size() < 8) break;
            return "J1939 Acknowledgement" + AddressesText(message) + ": " + AcknowledgementText(data);
        default:
            break;
    }
    return "J1939 PGN " + std::to_string(message.pgn) + AddressesText(message);
}

}  // namespace tovrin
