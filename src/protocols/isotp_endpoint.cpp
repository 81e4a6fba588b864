// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/isotp_endpoint.h"

#include <algorithm>
#include <stdexcept>

#include "protocols/hex_text.h"

namespace tovrin {
namespace {

// Reads 1 to 8 hex digits of either case, so the value never overflows 32 bits; "7E8" gives 0x7E8,
// while an empty string or any other character gives nothing.
std::optional<uint32_t> HexNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

[[noreturn]] void Refuse(std::string_view text, const std::string& why) {
    throw std::invalid_argument("\"" + std::string(text) + "\": " + why);
}

// The identifier is everything before the first '/', or the whole text when there is none.
IsoTpEndpoint ParseEndpoint(std::string_view text) {
    const size_t slash = text.find('/');
    const std::string_view idText = text.substr(0, slash);
    const std::optional<uint32_t> id = HexNumber(idText);
    if (!id) Refuse(text, "an identifier is 1 to 8 hex digits");
    IsoTpEndpoint endpoint;
    endpoint.id = *id;
    // The format follows the digit count alone: "000007E8" is a 29-bit identifier, "7E8" an 11-bit
    // one.
    endpoint.extended = idText.size() == 8;
    if (*id > IdentifierMax(endpoint.extended ? FrameFormat::Extended : FrameFormat::Standard))
        Refuse(text, endpoint.extended ? "above 1FFFFFFF" : "above 7FF (write 8 digits for 29 bits)");
    if (slash != std::string_view::npos) {
        const std::string_view addressText = text.substr(slash + 1);
        const std::optional<uint32_t> address = HexNumber(addressText);
        // HexNumber allows up to 8 digits, so the size check keeps the address to one byte; "7E0/"
        // fails because its address text is empty.
        if (!address || addressText.size() > 2) Refuse(text, "an address byte is 1 or 2 hex digits");
        endpoint.address = static_cast<uint8_t>(*address);
    }
    return endpoint;
}

}  // namespace

std::vector<IsoTpPair> ParseIsoTpPairs(std::string_view text) {
    std::vector<IsoTpPair> pairs;
    // Using <= lets the piece after the final comma be read; an empty text or a trailing comma
    // therefore yields an empty piece, which fails for lacking a colon.
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view pairText = text.substr(start, comma - start);
        start = comma + 1;
        const size_t colon = pairText.find(':');
        if (colon == std::string_view::npos) Refuse(pairText, "a pair is ID:ID");
        // Everything after the first colon is the second endpoint, so a second colon leaves it
        // unreadable as hex.
        IsoTpPair pair{ParseEndpoint(pairText.substr(0, colon)), ParseEndpoint(pairText.substr(colon + 1))};
        if (pair.first.address.has_value() != pair.second.address.has_value())
            Refuse(pairText, "give both sides an address byte, or neither");
        pairs.push_back(pair);
    }
    return pairs;
}

std::string IdentifierHex(uint32_t id, bool extended) { return HexText(id, extended ? 8 : 3); }

std::string EndpointText(const IsoTpEndpoint& endpoint) {
    std::string text = IdentifierHex(endpoint.id, endpoint.extended);
    if (endpoint.address) {
        text += '/';
        AppendHex(text, *endpoint.address, 2);
    }
    return text;
}

bool FromEndpoint(const CanFrame& frame, const IsoTpEndpoint& endpoint) {
    if (frame.remote() || BusIdentifier(frame) != endpoint.id || frame.extended() != endpoint.extended) return false;
    // A frame with no data never matches an endpoint that has an address byte.
    return !endpoint.address || (frame.carried > 0 && frame.data[0] == *endpoint.address);
}

}  // namespace tovrin
