// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/uds_decoder.h"

#include "protocols/diagnostic_codes.h"
#include "protocols/hex_text.h"
#include "protocols/uds_names.h"

namespace tovrin {
namespace {

// UDS service identifiers used below; VIN_DID_LENGTH is the fixed value length of F190.
constexpr uint8_t READ_DTC = 0x19;
constexpr uint8_t READ_DATA = 0x22;
constexpr uint8_t WRITE_DATA = 0x2E;
constexpr uint8_t SESSION_CONTROL = 0x10;
constexpr uint8_t SECURITY_ACCESS = 0x27;
constexpr uint8_t VIN_DID_LENGTH = 17;

// Reads a big-endian 16-bit value at `at`; every caller first checks that both bytes are there.
uint16_t U16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The lengths the standard fixes, which let an answer with several identifiers be split.
std::optional<size_t> KnownLength(uint16_t did) {
    // Only these two identifiers have a fixed length here; for any other the value is split at the
    // next identifier asked for.
    if (did == 0xF190) return VIN_DID_LENGTH;
    if (did == 0xF186) return 1;
    return std::nullopt;
}

// The identifier in four hex digits, followed by its name where one is known.
std::string DidText(uint16_t did) {
    std::string text = HexText(did, 4);
    if (const auto name = DataIdentifierName(did)) text += " " + std::string(*name);
    return text;
}

// Where the value of the identifier at `at` ends: its known length, the one place the
// next identifier asked for appears, or the end.
size_t ValueEnd(std::span<const uint8_t> data, size_t at, uint16_t did, const uint16_t* next) {
    const size_t start = at + 2;
    // The fixed length is used only if the data holds all of it; otherwise the search below
    // decides.
    if (const auto length = KnownLength(did); length && start + *length <= data.size()) return start + *length;
    if (!next) return data.size();
    std::optional<size_t> found;
    // Trace: asked F187 then F18C, data F1 87 41 42 F1 8C 43; the search from index 2 finds F18C
    // once, at 4, so the value of F187 is 41 42.
    for (size_t i = start; i + 1 < data.size(); ++i) {
        if (U16(data, i) != *next) continue;
        if (found) return data.size();  // twice: no telling which
        found = i;
    }
    // With no match the value runs to the end of the data.
    return found.value_or(data.size());
}

std::vector<UdsRecord> SplitRecords(std::span<const uint8_t> data, const UdsMessage* request) {
    std::vector<UdsRecord> records;
    const std::vector<uint16_t> noneAsked;
    const std::vector<uint16_t>& asked = request ? request->dids : noneAsked;
    size_t at = 0;
    // One record per pass; the loop stops when fewer than two bytes remain, so empty data gives no
    // records.
    for (size_t i = 0; at + 2 <= data.size(); ++i) {
        const uint16_t did = U16(data, at);
        // Splitting relies on the answer listing identifiers in the order asked; at the first one
        // out of that order, or with no request, the rest of the data becomes that identifier's
        // value.
        const bool askedHere = i < asked.size() && asked[i] == did;
        const uint16_t* next = askedHere && i + 1 < asked.size() ? &asked[i + 1] : nullptr;
        const size_t end = askedHere ? ValueEnd(data, at, did, next) : data.size();
        records.push_back({did, Bytes(data.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                      data.begin() + static_cast<std::ptrdiff_t>(end))});
        at = end;
    }
    return records;
}

std::string RecordsText(const std::vector<UdsRecord>& records) {
    std::string text;
    for (const UdsRecord& record : records) {
        // The first record follows a space, later ones a comma; a record with no value shows only
        // its identifier.
        text += text.empty() ? " " : ", ";
        text += DidText(record.did);
        if (!record.value.empty()) text += " = " + ValueText(record.value);
    }
    return text;
}

std::string SubFunctionText(uint8_t sid, uint8_t sub) {
    std::string text = UdsSubFunctionName(sid, sub).value_or(HexText(sub, 2));
    // For security access the raw byte follows even a known name.
    if (sid == SECURITY_ACCESS) text += " " + HexText(sub, 2);
    return text;
}

// Lists of fault codes with their status: the answers to these sub-functions.
bool ListsDtcs(uint8_t sub) {
    return sub == 0x02 || sub == 0x0A || (sub >= 0x0B && sub <= 0x0F) || sub == 0x13 || sub == 0x15;
}
// Sub-functions whose answer carries a 16-bit count of DTCs rather than the DTCs themselves.
bool CountsDtcs(uint8_t sub) { return sub == 0x01 || sub == 0x07 || sub == 0x11 || sub == 0x12; }

void DecodeDtcAnswer(std::span<const uint8_t> params, UdsMessage& message) {
    // Positive() calls this only with a sub-function set.
    const uint8_t sub = *message.subFunction;
    if (CountsDtcs(sub) && params.size() >= 4) {
        // The count sits in bytes 2 and 3 after the sub-function byte: FF 01 00 05 gives "5 DTCs".
        message.dtcCount = U16(params, 2);
        message.text += ": " + std::to_string(*message.dtcCount) + " DTCs";
        return;
    }
    // A count answer shorter than four bytes, and any sub-function that neither counts nor lists,
    // falls through to a raw hex dump.
    if (!ListsDtcs(sub) || params.empty()) {
        if (!params.empty()) message.text += " " + BytesHex(params);
        return;
    }
    // Records are four bytes from index 1 on, a 3-byte code then a status byte, and a trailing
    // partial record is ignored: FF 01 23 45 08 gives code 012345 with status 08.
    for (size_t at = 1; at + 4 <= params.size(); at += 4)
        message.dtcs.push_back(
            {uint32_t{params[at]} << 16 | uint32_t{params[at + 1]} << 8 | params[at + 2], params[at + 3]});
    if (message.dtcs.empty()) {
        message.text += ": no DTCs";
        return;
    }
    for (size_t i = 0; i < message.dtcs.size(); ++i)
        message.text +=
            (i ? ", " : ": ") + UdsDtcText(message.dtcs[i].code) + " status " + HexText(message.dtcs[i].status, 2);
}

void DecodeSessionAnswer(std::span<const uint8_t> params, UdsMessage& message) {
    if (params.size() < 4) return;
    // P2 is read in milliseconds and P2* in 10 ms units, so 00 32 01 F4 reads P2 50 ms, P2* 5000
    // ms; fewer than four bytes add nothing.
    message.text += " P2 " + std::to_string(U16(params, 0)) + " ms P2* " + std::to_string(U16(params, 2) * 10) + " ms";
}

// Negative answers are 7F, service, code; DecodeUds has already checked the length and that the
// service has a name.
UdsMessage Negative(std::span<const uint8_t> payload) {
    UdsMessage message;
    message.kind = UdsKind::Negative;
    message.sid = payload[1];
    message.nrc = payload[2];
    message.text = std::string(*UdsServiceName(message.sid)) + " negative response " +
                   std::string(NegativeResponseName(message.nrc));
    return message;
}

UdsMessage Request(std::span<const uint8_t> payload) {
    UdsMessage message;
    message.sid = payload[0];
    // DecodeUds calls here only for a service that has a name, so the name is present.
    message.text = std::string(*UdsServiceName(message.sid));
    std::span<const uint8_t> params = payload.subspan(1);
    if (message.sid == READ_DATA) {
        // Identifiers are read two bytes at a time; an odd last byte is shown as hex instead.
        for (size_t at = 0; at + 2 <= params.size(); at += 2) {
            message.dids.push_back(U16(params, at));
            message.text += " " + HexText(message.dids.back(), 4);
        }
        if (params.size() % 2) message.text += " " + BytesHex(params.last(1));
        return message;
    }
    if (message.sid == WRITE_DATA && params.size() >= 2) {
        message.dids.push_back(U16(params, 0));
        message.text += " " + DidText(message.dids[0]) + " = " + ValueText(params.subspan(2));
        return message;
    }
    // The suppress bit is read and stripped only for services that allow it; for READ_DTC the
    // whole byte is the sub-function.
    if (!params.empty() && (HasSuppressibleSubFunction(message.sid) || message.sid == READ_DTC)) {
        const bool suppressible = HasSuppressibleSubFunction(message.sid);
        message.suppressPositive = suppressible && (params[0] & SUPPRESS_POSITIVE_BIT);
        message.subFunction = suppressible ? params[0] & ~SUPPRESS_POSITIVE_BIT : params[0];
        message.text += " " + SubFunctionText(message.sid, *message.subFunction);
        params = params.subspan(1);
    }
    if (!params.empty()) message.text += " " + BytesHex(params);
    if (message.suppressPositive) message.text += " (suppress positive response)";
    return message;
}

UdsMessage Positive(std::span<const uint8_t> payload, const UdsMessage* request) {
    UdsMessage message;
    message.kind = UdsKind::Positive;
    message.sid = payload[0] - ANSWER_OFFSET;
    message.text = std::string(*UdsServiceName(message.sid));
    std::span<const uint8_t> params = payload.subspan(1);
    if (message.sid == READ_DATA) {
        // Splitting uses the request when one is given; without one the whole answer becomes a
        // single record.
        message.records = SplitRecords(params, request);
        message.text += RecordsText(message.records);
        return message;
    }
    if (message.sid == WRITE_DATA && params.size() >= 2) {
        message.text += " " + DidText(U16(params, 0)) + " written";
        return message;
    }
    const bool withSub = HasSuppressibleSubFunction(message.sid) || message.sid == READ_DTC;
    if (withSub && !params.empty()) {
        // READ_DTC keeps all eight bits here, while other services mask the suppress bit off, as
        // their requests do.
        message.subFunction = params[0] & (message.sid == READ_DTC ? 0xFF : ~SUPPRESS_POSITIVE_BIT);
        message.text += " " + SubFunctionText(message.sid, *message.subFunction);
        params = params.subspan(1);
    }
    message.text += " positive response";
    if (message.sid == READ_DTC && message.subFunction) {
        DecodeDtcAnswer(params, message);
    } else if (message.sid == SESSION_CONTROL) {
        DecodeSessionAnswer(params, message);
    } else if (!params.empty()) {
        message.text += " " + BytesHex(params);
    }
    return message;
}

}  // namespace

// A negative answer carrying the response-pending code, meaning a final answer is still to come.
bool UdsMessage::Pending() const { return kind == UdsKind::Negative && nrc == NRC_RESPONSE_PENDING; }

std::optional<UdsMessage> DecodeUds(std::span<const uint8_t> payload, const UdsMessage* request) {
    if (payload.empty()) return std::nullopt;
    const uint8_t first = payload[0];
    // Negative answers are checked first, then requests, then positives, so a first byte naming a
    // service is taken as a request even if it also equals a named service plus ANSWER_OFFSET.
    if (first == NEGATIVE_ANSWER) {
        // Too short, or an unnamed service: not taken as UDS, so TakeUds returns false.
        if (payload.size() < 3 || !UdsServiceName(payload[1])) return std::nullopt;
        return Negative(payload);
    }
    if (UdsServiceName(first)) return Request(payload);
    if (first >= ANSWER_OFFSET && UdsServiceName(first - ANSWER_OFFSET)) return Positive(payload, request);
    return std::nullopt;
}

// Three bytes as six hex digits: 0x012345 gives 012345.
std::string UdsDtcText(uint32_t code) { return HexText(code, 6); }

}  // namespace tovrin
