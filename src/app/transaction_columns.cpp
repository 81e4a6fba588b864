// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transaction_columns.h"

#include <cstdio>

#include "frame/j1939_id.h"
#include "protocols/hex_text.h"
#include "protocols/isotp_endpoint.h"
#include "protocols/j1939_dm1.h"
#include "protocols/j1939_summary.h"
#include "protocols/uds_names.h"
#include "records/local_time.h"

namespace tovrin {
namespace {

// Enough to tell messages apart in a column; the detail pane has them all.
constexpr size_t COLUMN_BYTES = 24;
// Joins the two sides in the route and bytes columns, e.g. "7E0 → 7E8".
constexpr const char* ARROW = " → ";

// Names five parameter groups. Any other PGN is printed in decimal, e.g. 61444 gives "PGN 61444".
std::string J1939Group(uint32_t pgn) {
    switch (pgn) {
        case J1939_DM1:
            return "DM1";
        case J1939_DM2:
            return "DM2";
        case J1939_REQUEST:
            return "Request";
        case J1939_ADDRESS_CLAIMED:
            return "Address Claimed";
        case J1939_ACKNOWLEDGEMENT:
            return "Acknowledgement";
        default:
            return "PGN " + std::to_string(pgn);
    }
}

// A whole message shows its decoded text and an incomplete one its error, so a broken transfer
// still fills the summary column.
std::string Text(const DecodedMessage& message) { return message.Whole() ? message.text : message.error; }

}  // namespace

std::string TransactionTime(const Transaction& line) { return TimeOfDay(line.message.micros); }

// Converts epoch microseconds to local time and prints HH:MM:SS.mmm. With two-digit fields that is
// 12 characters plus the terminator, within the 16-byte buffer. For example, 9:05:03 and 7 ms
// gives "09:05:03.007".
std::string TimeOfDay(int64_t epochMicros) {
    const LocalTime time = LocalTimeAt(epochMicros);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", time.hour, time.minute, time.second, time.millisecond);
    return text;
}

// J1939 source and destination are one-byte addresses, so they get two hex digits after "0x".
// Other protocols print a CAN identifier, whose width IdentifierHex chooses from the message's
// extended flag.
std::string AddressText(const DecodedMessage& message, uint32_t value) {
    if (message.protocol == Protocol::J1939) return "0x" + HexText(value, 2);
    return IdentifierHex(value, message.extended);
}

std::string TransactionProtocol(const Transaction& line) { return ProtocolTitle(line.message.protocol); }

// The switch returns for each enumerator; the empty string is reached only for a value outside
// them.
std::string ProtocolTitle(Protocol protocol) {
    switch (protocol) {
        case Protocol::IsoTp:
            return "ISO-TP";
        case Protocol::Uds:
            return "UDS";
        case Protocol::Obd:
            return "OBD-II";
        case Protocol::J1939:
            return "J1939";
    }
    return {};
}

// A known destination wins. Without one, the answer's source stands in. With neither, the route is
// the source alone.
std::string TransactionRoute(const Transaction& line) {
    const DecodedMessage& message = line.message;
    std::string route = AddressText(message, message.source);
    // A request to every ECU names its target only by the answer.
    if (message.destination)
        route += ARROW + AddressText(message, *message.destination);
    else if (line.answer)
        route += ARROW + AddressText(message, line.answer->source);
    return route;
}

// Tried in order: J1939 PGN, then UDS, then OBD. A UDS service without a known name falls through
// to the OBD check and otherwise leaves the column empty.
std::string TransactionService(const Transaction& line) {
    const DecodedMessage& message = line.message;
    if (message.pgn) return J1939Group(*message.pgn);
    if (message.uds)
        if (const std::optional<std::string_view> name = UdsServiceName(message.uds->sid)) return std::string(*name);
    if (message.obd) return "OBD " + HexText(message.obd->mode, 2);
    return {};
}

std::string TransactionSummary(const Transaction& line) {
    return line.answer ? Text(*line.answer) : Text(line.message);
}

// Each side is cut at COLUMN_BYTES separately, so a long answer is shortened even when the request
// is short.
std::string TransactionBytes(const Transaction& line) {
    std::string text = SpacedHex(line.message.data, COLUMN_BYTES);
    if (line.answer) text += ARROW + SpacedHex(line.answer->data, COLUMN_BYTES);
    return text;
}

// Bytes {0x10,0x03} give "10 03". Thirty bytes with most = 24 give 24 pairs, then " …". With most
// = 0 and any bytes, only " …" is left.
std::string SpacedHex(const Bytes& bytes, size_t most) {
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < most; ++i) {
        if (i) text += ' ';
        AppendHex(text, bytes[i], 2);
    }
    if (bytes.size() > most) text += " …";
    return text;
}

}  // namespace tovrin
