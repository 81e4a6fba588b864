// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/candump_frame.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "frame/frame_event.h"
#include "logs/log_fields.h"

namespace tovrin {
namespace {

// One to three digits make a standard identifier; anything longer must be exactly eight digits.
constexpr size_t STANDARD_DIGITS_MAX = 3;
constexpr size_t EXTENDED_DIGITS = 8;
// candump marks error frames with this bit above the 29 identifier bits.
constexpr uint32_t ERROR_FRAME_FLAG = 0x20000000;
constexpr size_t DATA_BYTES_MAX = 8;

std::string ReadRemote(std::string_view length, CanFrame& frame) {
    frame.type = FrameType::Remote;
    // "R" alone leaves the frame's length as it stands.
    if (length.empty()) return {};
    if (length.size() != 1 || length[0] < '0' || length[0] > '8') return "a remote frame's length is one digit 0..8";
    frame.length = static_cast<uint8_t>(length[0] - '0');
    return {};
}

// "_D" after eight bytes: a classic length code of 9..15, which still carries eight.
std::string ReadLengthCode(std::string_view code, CanFrame& frame) {
    // Accepts one hexadecimal digit above 8, 9..F; the data or a remote "R8" must already have set
    // the length to eight.
    const std::optional<uint32_t> value = code.size() == 1 ? ParseHex(code) : std::nullopt;
    if (!value || *value <= DATA_BYTES_MAX) return "the length code after _ is one digit 9..F";
    if (frame.length != DATA_BYTES_MAX) return "a length code after _ follows eight bytes";
    frame.length = static_cast<uint8_t>(*value);
    return {};
}

std::string ReadData(std::string_view data, CanFrame& frame) {
    size_t count = 0;
    for (size_t i = 0; i < data.size();) {
        // A dot is skipped only after a byte and before another character, so "11.22" gives 0x11
        // 0x22 while ".11" and "11." fail.
        if (data[i] == '.' && count > 0 && i + 1 < data.size()) {
            ++i;
            continue;
        }
        const int high = HexDigitValue(data[i]), low = i + 1 < data.size() ? HexDigitValue(data[i + 1]) : -1;
        // An odd digit left at the end has no partner, so it fails here.
        if (high < 0 || low < 0) return "data are pairs of hexadecimal digits";
        if (count == DATA_BYTES_MAX) return "at most 8 data bytes";
        frame.data[count++] = static_cast<uint8_t>(high << 4 | low);
        i += 2;
    }
    // Empty data gives a frame of length 0; both the length and the carried count are set.
    frame.length = frame.carried = static_cast<uint8_t>(count);
    return {};
}

void AppendLengthCode(std::string& text, uint8_t code) {
    text += '_';
    // Only the low four bits are written, as one uppercase hexadecimal digit.
    text += "0123456789ABCDEF"[code & 0x0F];
}

}  // namespace

CandumpIdentifierRead ParseCandumpIdentifier(std::string_view digits) {
    CandumpIdentifierRead read;
    const bool standard = digits.size() <= STANDARD_DIGITS_MAX;
    const std::optional<uint32_t> id = ParseHex(digits);
    // Digits that do not parse, or a count of four to seven or more than eight, are rejected
    // outright.
    if (!id || (!standard && digits.size() != EXTENDED_DIGITS))
        read.error = "the identifier takes 1 to 3 hexadecimal digits (standard) or 8 (extended)";
    else if (!standard && (*id & ERROR_FRAME_FLAG)) {
        read.error = "an error frame (identifier 20000000 and above), not a data or remote frame";
        read.skipped = SkippedKind::ErrorFrame;
    }
    read.id = id.value_or(0);
    read.format = standard ? FrameFormat::Standard : FrameFormat::Extended;
    // A three-digit value above the standard maximum is counted as a skipped wide identifier; an
    // extended one above its maximum is an error with no skipped kind.
    if (read.error.empty() && read.id > IdentifierMax(read.format)) {
        read.error = IdentifierTooLargeText(read.format);
        if (standard) read.skipped = SkippedKind::WideStandardId;
    }
    return read;
}

std::string CandumpFrameText(const CanFrame& frame) {
    char id[16];
    // Uppercase hexadecimal, zero-padded to three digits for standard and eight for extended
    // identifiers.
    std::snprintf(id, sizeof id, frame.extended() ? "%08" PRIX32 "#" : "%03" PRIX32 "#", frame.id);
    std::string text = id;
    if (frame.remote()) {
        text += 'R';
        // A classic length code of 1..8 is written as one digit, 9..15 as 8 and the code; 0 is not.
        if (frame.length >= 1 && frame.length <= 8) text += static_cast<char>('0' + frame.length);
        // E.g. length 12 gives "R8_C", which ParseCandumpFrame reads back to 12.
        if (frame.length > DATA_BYTES_MAX && frame.length <= 15) {
            text += '8';
            AppendLengthCode(text, frame.length);
        }
        return text;
    }
    for (size_t i = 0; i < std::min<size_t>(frame.carried, frame.data.size()); ++i) AppendHexByte(text, frame.data[i]);
    // The length code is written only when exactly eight bytes are carried, matching the rule
    // ReadLengthCode applies on reading.
    if (frame.length > DATA_BYTES_MAX && frame.carried == DATA_BYTES_MAX) AppendLengthCode(text, frame.length);
    return text;
}

CandumpFrameRead ParseCandumpFrame(std::string_view text) {
    CandumpFrameRead read;
    const size_t hash = text.find('#');
    if (hash == std::string_view::npos) {
        read.error = "write it as ID#DATA";
        return read;
    }
    const std::string_view rest = text.substr(hash + 1);
    // "##" is candump's CAN FD form, reported as a skipped FD frame.
    if (rest.starts_with('#')) {
        read.error = FD_FRAME_TEXT;
        read.skipped = SkippedKind::FdFrame;
        return read;
    }
    const CandumpIdentifierRead id = ParseCandumpIdentifier(text.substr(0, hash));
    read.error = id.error;
    read.skipped = id.skipped;
    // The identifier is checked before the data, so a bad identifier is the only error given.
    if (!read.error.empty()) return read;
    read.frame.id = id.id;
    read.frame.format = id.format;
    const size_t underscore = rest.find('_');
    // Everything up to the first underscore is the body; without one, the whole rest is.
    const std::string_view body = rest.substr(0, underscore);
    // A lowercase 'r' also marks a remote frame.
    read.error = !body.empty() && (body[0] == 'R' || body[0] == 'r') ? ReadRemote(body.substr(1), read.frame)
                                                                     : ReadData(body, read.frame);
    if (read.error.empty() && underscore != std::string_view::npos)
        read.error = ReadLengthCode(rest.substr(underscore + 1), read.frame);
    return read;
}

}  // namespace tovrin
