// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/asc_log_reader.h"

#include <algorithm>
#include <vector>

#include "logs/asc_date.h"
#include "logs/log_fields.h"

namespace tovrin {
namespace {

constexpr uint32_t CLASSIC_BYTES_MAX = 8;
constexpr uint32_t LENGTH_CODE_MAX = 15;  // 9..15 on a classic bus still carry eight bytes
// Flags of the CAN FD line form.
constexpr uint32_t FD_REMOTE_FLAG = 0x10;
constexpr uint32_t FD_EXTENDED_DATA_LENGTH_FLAG = 0x1000;  // a CAN FD frame, not a classic one

// The bit-rate-switch and error-state words of the CAN FD line form are single 0 or 1 digits.
bool IsBit(std::string_view word) { return word == "0" || word == "1"; }

constexpr char STATISTICS[] = "a statistics line, not a frame";
constexpr char TRANSPORT_EVENT[] = "a transport-protocol event, not a frame";

// Lines other writers put between the frames, by the word that tells them.
std::optional<LineRead> EventOf(std::string_view word) {
    // An error frame counts as a skipped kind of its own; statistics and transport events are
    // reported as problems.
    if (word == "ErrorFrame") return LineRead::Skip(SkippedKind::ErrorFrame, ERROR_FRAME_TEXT);
    if (word == "Statistic:") return LineRead::Problem(STATISTICS);
    if (word == "J1939TP") return LineRead::Problem(TRANSPORT_EVENT);
    return std::nullopt;
}

uint8_t ChannelOf(std::string_view word) {
    // A channel word that is not a decimal number gives 0; values above 255 are clamped to 255.
    return static_cast<uint8_t>(std::min<uint64_t>(ParseDecimal(word).value_or(0), 255));
}

// Length codes 9 to 15 carry eight bytes on a classic bus, so 12 gives 8.
uint8_t BytesOf(uint32_t lengthCode) { return static_cast<uint8_t>(std::min(lengthCode, CLASSIC_BYTES_MAX)); }

// "123" or "18FF0001x" (extended) into the frame; why it is none, or nothing.
std::optional<LineRead> ReadIdentifier(std::string_view id, std::optional<uint32_t> value, bool extended,
                                       CanFrame& frame) {
    // Returns nothing when the identifier fits, with the frame's format and id filled in;
    // otherwise returns the line's outcome.
    if (!value) return LineRead::Problem("not a frame: " + Quoted(id) + ": the identifier is not a number");
    frame.format = extended ? FrameFormat::Extended : FrameFormat::Standard;
    if (*value > IdentifierMax(frame.format)) {
        const std::string reason = "not a frame: " + Quoted(id) + ": " + IdentifierTooLargeText(frame.format);
        // A standard identifier above its maximum is a counted skip; an extended one is a problem.
        return extended ? LineRead::Problem(reason) : LineRead::Skip(SkippedKind::WideStandardId, reason);
    }
    frame.id = *value;
    return std::nullopt;
}

std::string_view WithoutExtendedMark(std::string_view id) {
    // Only one trailing x or X is dropped; callers compare the result with the word to tell an
    // extended identifier.
    return id.ends_with('x') || id.ends_with('X') ? id.substr(0, id.size() - 1) : id;
}

}  // namespace

LineRead AscLogReader::Read(std::string_view line) {
    // m_words is refilled for each line and its views point into `line`, so they are valid only
    // during this call.
    SplitWords(line, m_words);
    const std::vector<std::string_view>& words = m_words;
    // Blank lines and // comments yield nothing.
    if (words.empty() || words[0].starts_with("//")) return LineRead::Nothing();
    const std::optional<int64_t> time = ParseSecondsAsMicros(words[0]);
    // A first word that is not a time makes the line a header line.
    if (!time) return ReadHeader(words, line);
    // Relative stamps add to the last event's moment and absolute ones to the date, which stays 0
    // until a date line is read.
    const int64_t base = m_relative ? m_lastMicros : m_dateMicros;
    // Tested as a subtraction, so base + time cannot overflow; LOG_MICROS_MAX bounds every moment.
    if (*time > LOG_MICROS_MAX - base) return LineRead::Problem("a time later than a log can hold");
    const int64_t micros = base + *time;
    // Updated before the event is read, so a line that then turns out to be a problem or a skip
    // still moves the base of the next relative time.
    m_lastMicros = micros;
    return ReadEvent(words, micros);
}

LineRead AscLogReader::ReadHeader(std::span<const std::string_view> words, std::string_view line) {
    const std::string_view first = words[0];
    if (SameLetters(first, "date")) {
        // Trimming the line first puts the word "date" at its start, so cutting off its length
        // leaves only the date text.
        const std::string_view text = Trimmed(Trimmed(line).substr(first.size()));
        const std::optional<int64_t> date = ParseAscDate(text);
        if (!date) return LineRead::Problem("the date " + Quoted(text) + " is not understood; times count from 0");
        // Both are reset, so relative times after the header count from the date; a date that
        // fails leaves the earlier values.
        m_dateMicros = m_lastMicros = *date;
        return LineRead::Nothing();
    }
    if (SameLetters(first, "base")) return ReadBase(words);
    // "internal events logged", "no internal events logged", "Begin Triggerblock ...", "End TriggerBlock"
    for (const std::string_view word : {"internal", "no", "begin", "end"})
        if (SameLetters(first, word)) return LineRead::Nothing();
    return LineRead::Problem("neither a header line nor an event: " + Quoted(first) + " is not a time");
}

LineRead AscLogReader::ReadBase(std::span<const std::string_view> words) {
    // Accepts "base hex" or "base dec" alone, or followed by "timestamps absolute" or "timestamps
    // relative"; any other form changes nothing.
    const bool baseKnown = words.size() >= 2 && (SameLetters(words[1], "hex") || SameLetters(words[1], "dec"));
    const bool stampsKnown =
        words.size() == 2 || (words.size() == 4 && SameLetters(words[2], "timestamps") &&
                              (SameLetters(words[3], "absolute") || SameLetters(words[3], "relative")));
    if (!baseKnown || !stampsKnown) return LineRead::Problem("expected \"base hex|dec  timestamps absolute|relative\"");
    m_decimal = SameLetters(words[1], "dec");
    // The two-word form sets absolute stamps.
    m_relative = words.size() == 4 && SameLetters(words[3], "relative");
    return LineRead::Nothing();
}

LineRead AscLogReader::ReadEvent(std::span<const std::string_view> words, int64_t micros) const {
    // Every frame form needs at least a time, a channel or CANFD word, and an identifier.
    if (words.size() < 3) return LineRead::Problem("a time and no frame");
    // "<time> J1939TP ...", "<time> 1 ErrorFrame", "<time> 1 Statistic: ...", "<time> CANFD 1 Rx ErrorFrame ..."
    for (size_t at = 1; at < std::min<size_t>(words.size(), 5); ++at)
        if (std::optional<LineRead> event = EventOf(words[at])) return *event;
    // Checked after the event words, so a CAN FD error frame is still caught as an error frame.
    if (words[1] == "CANFD") return ReadFd(words, micros);
    if (SameLetters(words[1], "start")) return LineRead::Nothing();  // "Start of measurement"
    // A classic frame's second word must be a decimal channel.
    if (!ParseDecimal(words[1])) return LineRead::Problem("an event, not a frame: " + Quoted(words[1]));
    return ReadClassic(words, micros);
}

std::optional<uint32_t> AscLogReader::Number(std::string_view text) const {
    // Under the default base, identifiers and bytes are hex; a decimal value above 32 bits is
    // rejected rather than cut.
    if (!m_decimal) return ParseHex(text);
    const std::optional<uint64_t> value = ParseDecimal(text);
    if (!value || *value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

// For example, "1.500000 1 123 Rx d 2 11 22" gives channel 1, standard id 0x123, received, length
// 2, and the bytes 11 and 22.
LineRead AscLogReader::ReadClassic(std::span<const std::string_view> words, int64_t micros) const {
    FrameEvent logged{micros, {}, false};
    logged.channel = ChannelOf(words[1]);
    CanFrame& frame = logged.frame;
    const std::string_view id = words[2];
    if (auto problem = ReadIdentifier(id, Number(WithoutExtendedMark(id)), id != WithoutExtendedMark(id), frame))
        return *problem;
    size_t next = 3;
    // Old logs have no direction: their frames were received.
    if (next < words.size() && (words[next] == "Rx" || words[next] == "Tx")) logged.sent = words[next++] == "Tx";
    if (next >= words.size() || (words[next] != "d" && words[next] != "r"))
        return LineRead::Problem("expected d (data frame) or r (remote frame) after the identifier and direction");
    const bool remote = words[next++] == "r";
    frame.type = remote ? FrameType::Remote : FrameType::Data;
    const std::optional<uint32_t> length = next < words.size() ? Number(words[next]) : std::nullopt;
    // A remote frame may leave out its length and keep length 0; a data frame may not.
    if (!length) return remote ? LineRead::Frame(logged) : LineRead::Problem("the data length is missing");
    if (*length > LENGTH_CODE_MAX) return LineRead::Skip(SkippedKind::LengthCodeAbove15, "a data length code above F");
    frame.length = static_cast<uint8_t>(*length);
    if (remote) return LineRead::Frame(logged);
    // next still points at the length word, so byte i is at next + 1 + i. A code of 12 reads eight
    // bytes while the length keeps 12.
    for (uint32_t i = 0; i < BytesOf(*length); ++i) {
        const size_t at = next + 1 + i;
        const std::optional<uint32_t> byte = at < words.size() ? Number(words[at]) : std::nullopt;
        if (!byte || *byte > 0xFF)
            return LineRead::Problem("the length is " + std::to_string(*length) + " but data byte " +
                                     std::to_string(i + 1) + " is missing or not a byte");
        frame.data[i] = static_cast<uint8_t>(*byte);
    }
    frame.carried = BytesOf(*length);
    return LineRead::Frame(logged);
}

// "<time> CANFD <channel> Rx|Tx <id>[x] [<name>] <brs> <esi> <dlc> <length> <bytes> <duration> <bits> <flags> ..."
LineRead AscLogReader::ReadFd(std::span<const std::string_view> words, int64_t micros) const {
    // At least nine words: time, CANFD, channel, direction, id, and the four fields up to the
    // length when no name is present.
    if (words.size() < 9 || (words[3] != "Rx" && words[3] != "Tx"))
        return LineRead::Problem("a CAN FD line form this reader does not know");
    FrameEvent logged{micros, {}, words[3] == "Tx"};
    logged.channel = ChannelOf(words[2]);
    CanFrame& frame = logged.frame;
    const std::string_view id = words[4];
    if (auto problem = ReadIdentifier(id, Number(WithoutExtendedMark(id)), id != WithoutExtendedMark(id), frame))
        return *problem;
    // A symbolic name may stand between the identifier and the two bit flags.
    const size_t flagsAt = IsBit(words[5]) && IsBit(words[6]) ? 5 : 6;
    if (words.size() < flagsAt + 4 || !IsBit(words[flagsAt]) || !IsBit(words[flagsAt + 1]))
        return LineRead::Problem("a CAN FD line form this reader does not know");
    // The length code is always hex and the data length always decimal, whatever the base line
    // said.
    const std::optional<uint32_t> dlc = ParseHex(words[flagsAt + 2]);
    const std::optional<uint64_t> length = ParseDecimal(words[flagsAt + 3]);
    if (!dlc || !length) return LineRead::Problem("the length code or data length is not a number");
    const size_t dataAt = flagsAt + 4;
    // Two words, duration and bit count, sit between the data and the message flags. With the
    // flags at 5 and a length of 2, the bytes are at 9 and 10 and the flags at 13.
    const size_t messageFlagsAt = dataAt + *length + 2;
    const std::optional<uint32_t> flags =
        *length <= words.size() && messageFlagsAt < words.size() ? ParseHex(words[messageFlagsAt]) : std::nullopt;
    const bool fd =
        flags ? (*flags & FD_EXTENDED_DATA_LENGTH_FLAG) != 0 : words[flagsAt] == "1" || *length > CLASSIC_BYTES_MAX;
    if (fd || *dlc > LENGTH_CODE_MAX || *length > CLASSIC_BYTES_MAX)
        return LineRead::Skip(SkippedKind::FdFrame, FD_FRAME_TEXT);
    // The length keeps the code, which may be 9 to 15 with eight bytes carried.
    frame.length = static_cast<uint8_t>(*dlc);
    // A remote frame carries no bytes, so the data and the length check are passed over.
    if (flags && (*flags & FD_REMOTE_FLAG)) {
        frame.type = FrameType::Remote;
        return LineRead::Frame(logged);
    }
    // Code and length must agree as on a classic bus: code 3 with length 3, or code 12 with length
    // 8.
    if (*length != BytesOf(*dlc)) return LineRead::Problem("the length code and the data length differ");
    for (size_t i = 0; i < *length; ++i) {
        // Data bytes follow the base line, unlike the code and the length.
        const std::optional<uint32_t> byte = dataAt + i < words.size() ? Number(words[dataAt + i]) : std::nullopt;
        if (!byte || *byte > 0xFF)
            return LineRead::Problem("data byte " + std::to_string(i + 1) + " is missing or not a byte");
        frame.data[i] = static_cast<uint8_t>(*byte);
    }
    frame.carried = static_cast<uint8_t>(*length);
    return LineRead::Frame(logged);
}

}  // namespace tovrin
