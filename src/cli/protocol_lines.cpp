// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/protocol_lines.h"

#include <cstdio>

#include "logs/log_fields.h"
#include "protocols/hex_text.h"
#include "protocols/isotp_endpoint.h"

namespace tovrin::cli {
namespace {

// The texts are ASCII, or UTF-8 this program wrote: only quotes, backslashes and
// control characters need escapes.
std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote or backslash gets a backslash before it.
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string AddressText(const DecodedMessage& message, uint32_t address) {
    // J1939 addresses are printed with HexText at width 2. Other protocols print a CAN identifier,
    // with its width chosen by the extended flag.
    if (message.protocol == Protocol::J1939) return HexText(address, 2);
    return IdentifierHex(address, message.extended);
}

class TextLines final : public ProtocolLines {
public:
    std::string Line(const DecodedMessage& message) const override {
        std::string line = SecondsText(message.micros) + " " + std::string(ProtocolName(message.protocol)) + " " +
                           AddressText(message, message.source);
        // ">" and the destination are added only when the destination is known.
        if (message.destination) line += ">" + AddressText(message, *message.destination);
        // A whole message ends with its summary. Otherwise the error and the byte count follow,
        // and the ": bytes" part is left out when no byte came, as in "error: E (0 bytes)".
        if (message.Whole()) return line + " " + message.text + "\n";
        return line + " error: " + message.error + " (" + std::to_string(message.data.size()) + " bytes" +
               (message.data.empty() ? "" : ": " + BytesHex(message.data)) + ")\n";
    }
};

class JsonLines final : public ProtocolLines {
public:
    std::string Line(const DecodedMessage& message) const override {
        // The addresses and numbers here are decimal, from std::to_string, not hex as in the text
        // format.
        std::string line = "{\"t\":" + SecondsText(message.micros) + ",\"protocol\":\"" +
                           std::string(ProtocolName(message.protocol)) + "\",\"src\":" + std::to_string(message.source);
        if (message.destination) line += ",\"dst\":" + std::to_string(*message.destination);
        if (message.pgn) line += ",\"pgn\":" + std::to_string(*message.pgn);
        if (message.priority) line += ",\"priority\":" + std::to_string(*message.priority);
        // data is always written, as an empty string when no byte came.
        line += ",\"data\":\"" + BytesHex(message.data) + "\"";
        // Each object carries exactly one of text or error.
        line += message.Whole() ? ",\"text\":" + JsonString(message.text) : ",\"error\":" + JsonString(message.error);
        return line + "}\n";
    }
};

}  // namespace

std::unique_ptr<ProtocolLines> MakeProtocolLines(std::string_view format) {
    if (format == "text") return std::make_unique<TextLines>();
    if (format == "json") return std::make_unique<JsonLines>();
    // The caller turns the null into a UsageError.
    return nullptr;
}

}  // namespace tovrin::cli
