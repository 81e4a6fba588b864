// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/slcan_command.h"

#include <cstdint>

#include "bridge/hex_text.h"

namespace tovrin::bridge {
namespace {

// The largest 11-bit identifier.
constexpr uint32_t STANDARD_ID_MAX = 0x7FF;
// Some clients send extended identifiers with bit 31 set; only 29 bits reach the bus.
constexpr uint32_t EXTENDED_ID_BITS = 0x1FFFFFFF;
// S takes one digit, 0 to 9.
constexpr int SLCAN_RATE_COUNT = 10;  // S0..S8 and S9
// M and m take exactly eight hex digits.
constexpr size_t ACCEPTANCE_DIGITS = 8;

// t/T/r/R: identifier, one length digit, and for data frames two hex digits per byte.
std::optional<CanFrame> ParseFrame(std::string_view line) {
    // The caller has already checked that line is not empty and starts with t, T, r or R.
    const char kind = line[0];
    const bool extended = kind == 'T' || kind == 'R';
    const bool remote = kind == 'r' || kind == 'R';
    const size_t idDigits = extended ? 8 : 3;
    // The shortest line is the kind, the identifier digits and the length digit: 5 characters for
    // t, 10 for T.
    if (line.size() < 1 + idDigits + 1) return std::nullopt;
    const auto id = ParseHexDigits(line.substr(1, idDigits));
    const char lengthDigit = line[1 + idDigits];
    if (!id || lengthDigit < '0' || lengthDigit > '8') return std::nullopt;
    // "t8000" is refused because 0x800 is above 0x7FF.
    if (!extended && *id > STANDARD_ID_MAX) return std::nullopt;
    const size_t length = static_cast<size_t>(lengthDigit - '0');
    const std::string_view data = line.substr(2 + idDigits);
    // A remote frame has a length but no data digits. "t1232AABB" has length 2, so it needs
    // exactly 4 data digits, and any more or fewer refuse the line.
    if (data.size() != (remote ? 0 : 2 * length)) return std::nullopt;

    CanFrame frame;
    // "T80000001..." gives identifier 0x00000001 once bit 31 is masked off.
    frame.id = extended ? *id & EXTENDED_ID_BITS : *id;
    frame.format = extended ? FrameFormat::Extended : FrameFormat::Standard;
    frame.type = remote ? FrameType::Remote : FrameType::Data;
    frame.length = static_cast<uint8_t>(length);
    if (!remote) {
        for (size_t i = 0; i < length; ++i) {
            const auto byte = ParseHexDigits(data.substr(2 * i, 2));
            if (!byte) return std::nullopt;
            frame.data[i] = static_cast<uint8_t>(*byte);
        }
        // Only data frames set carried; a remote frame keeps the value CanFrame was built with.
        frame.carried = frame.length;
    }
    return frame;
}

// A command whose fields, other than op, keep their defaults.
SlcanCommand Command(SlcanOp op) {
    SlcanCommand command;
    command.op = op;
    return command;
}

// A one-letter command with nothing after it: "O" is taken and "O1" is refused.
std::optional<SlcanCommand> Bare(std::string_view line, SlcanOp op) {
    if (line.size() != 1) return std::nullopt;
    return Command(op);
}

std::optional<SlcanCommand> BitRate(std::string_view line) {
    // "S6" gives rate index 6; "S", "SA" and "S10" are refused.
    if (line.size() != 2 || line[1] < '0' || line[1] >= '0' + SLCAN_RATE_COUNT) return std::nullopt;
    SlcanCommand command = Command(SlcanOp::SetBitRate);
    command.rateIndex = line[1] - '0';
    return command;
}

std::optional<SlcanCommand> Timestamps(std::string_view line) {
    // Only exactly "Z0" or "Z1" is taken.
    if (line != "Z0" && line != "Z1") return std::nullopt;
    SlcanCommand command = Command(SlcanOp::Timestamps);
    command.timestamps = line[1] == '1';
    return command;
}

std::optional<SlcanCommand> Acceptance(std::string_view line) {
    // The digits are checked for form only; their value is not kept, and the command carries
    // nothing.
    if (line.size() != 1 + ACCEPTANCE_DIGITS || !ParseHexDigits(line.substr(1))) return std::nullopt;
    return Command(SlcanOp::Acceptance);
}

std::optional<SlcanCommand> Send(std::string_view line) {
    const auto frame = ParseFrame(line);
    if (!frame) return std::nullopt;
    SlcanCommand command = Command(SlcanOp::Send);
    command.frame = *frame;
    return command;
}

}  // namespace

// Dispatch is on the first character and is case sensitive, so V and v are different commands; any
// letter not listed gives nothing, and the client gets BEL.
std::optional<SlcanCommand> ParseSlcanCommand(std::string_view line) {
    if (line.empty()) return std::nullopt;
    switch (line[0]) {
        case 'S':
            return BitRate(line);
        case 'O':
            return Bare(line, SlcanOp::Open);
        case 'L':
            return Bare(line, SlcanOp::OpenListening);
        case 'C':
            return Bare(line, SlcanOp::Close);
        case 'F':
            return Bare(line, SlcanOp::ReadStatus);
        case 'V':
            return Bare(line, SlcanOp::Version);
        case 'v':
            return Bare(line, SlcanOp::VersionDetail);
        case 'N':
            return Bare(line, SlcanOp::SerialNumber);
        case 'Z':
            return Timestamps(line);
        case 'M':
        case 'm':
            return Acceptance(line);
        case 't':
        case 'T':
        case 'r':
        case 'R':
            return Send(line);
        default:
            return std::nullopt;
    }
}

}  // namespace tovrin::bridge
