// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/trc_log_reader.h"

#include <algorithm>
#include <vector>

#include "logs/log_fields.h"
#include "logs/trc_time.h"

namespace tovrin {
namespace {

constexpr size_t STANDARD_DIGITS_MAX = 4;  // the digit count, not the value, tells the format
constexpr size_t CLASSIC_BYTES = 8;
constexpr uint32_t LENGTH_CODE_MAX = 15;

// Finds the keyword anywhere in the line and returns the trimmed rest of the line after it. When
// the keyword is absent it returns an empty view, so callers treat a keyword with an empty value
// the same as no keyword.
std::string_view ValueAfter(std::string_view line, std::string_view keyword) {
    const size_t at = line.find(keyword);
    return at == std::string_view::npos ? std::string_view() : Trimmed(line.substr(at + keyword.size()));
}

// "1.1" → 11
std::optional<int> VersionOf(std::string_view text) {
    // Only the form "d.d" is accepted. "2.1" gives 21 and "1.3" gives 13, so versions compare as
    // whole numbers.
    if (text.size() != 3 || text[1] != '.') return std::nullopt;
    const std::optional<uint64_t> major = ParseDecimal(text.substr(0, 1)), minor = ParseDecimal(text.substr(2));
    if (!major || !minor) return std::nullopt;
    return static_cast<int>(*major * 10 + *minor);
}

// The column letters a 2.x file uses when it names none. 2.1 adds the bus and length columns that
// 2.0 lacks.
std::string DefaultColumns(int version) { return version >= 21 ? "NOTBIdRLD" : "NOTIdlD"; }

}  // namespace

LineRead TrcLogReader::Read(std::string_view line) {
    const std::string_view text = Trimmed(line);
    if (text.empty()) return LineRead::Nothing();
    // Lines that start with ';' are header comments. They never yield a frame; at most they yield
    // a problem.
    if (text.starts_with(';')) return ReadComment(text);
    // The same vector is refilled for each line, so its storage is reused from line to line.
    SplitWords(text, m_words);
    // Version 2.x lines are read by the letters in the column list, while 1.x lines have fixed
    // positions that depend on the minor version.
    return m_version >= 20 ? ReadVersion2(m_words) : ReadVersion1(m_words);
}

LineRead TrcLogReader::ReadComment(std::string_view line) {
    if (const std::string_view value = ValueAfter(line, "$FILEVERSION="); !value.empty()) {
        const std::optional<int> version = VersionOf(value);
        // This accepts 10 to 13, 20 and 21; 14 to 19 and anything above 21 are rejected. A
        // rejected version leaves m_version as it was.
        if (!version || *version < 10 || *version > 21 || (*version > 13 && *version < 20))
            return LineRead::Problem("file version " + Quoted(value) + " is not 1.0 to 1.3, 2.0 or 2.1");
        m_version = *version;
        // A $COLUMNS line that came earlier is kept. Otherwise the version's default letters are
        // filled in, and a later $COLUMNS still replaces them.
        if (m_columns.empty()) m_columns = DefaultColumns(m_version);
        return LineRead::Nothing();
    }
    if (const std::string_view value = ValueAfter(line, "$STARTTIME="); !value.empty()) {
        m_startMicros = ParseTrcStartDays(value);
        // The flag makes this keyword win over a human "Start time:" comment, in either order. A
        // start time that fails to parse clears both the time and the flag.
        m_startFromKeyword = m_startMicros.has_value();
        if (!m_startMicros) return LineRead::Problem("the start time " + Quoted(value) + " is not understood");
        return LineRead::Nothing();
    }
    if (const std::string_view value = ValueAfter(line, "$COLUMNS="); !value.empty()) {
        m_columns.clear();
        // Each comma-separated cell adds only its first character. For example,
        // "N,O,T,B,I,d,R,L,D" becomes "NOTBIdRLD", and empty cells are dropped.
        for (const std::string_view column : SplitCells(value, ','))
            if (!Trimmed(column).empty()) m_columns += Trimmed(column)[0];
        // The data column must be the last letter, because everything from its position on is read
        // as data bytes. An identifier column must also be present.
        if (m_columns.find('D') != m_columns.size() - 1 || m_columns.find('I') == std::string::npos)
            return LineRead::Problem("the columns " + Quoted(value) + " do not end in D or lack I");
        return LineRead::Nothing();
    }
    // The human start time: the only one a 1.0 file has.
    if (const std::string_view value = ValueAfter(line, "Start time:"); !value.empty() && !m_startFromKeyword)
        if (const std::optional<int64_t> start = ParseTrcStartText(value)) m_startMicros = start;
    return LineRead::Nothing();
}

LineRead TrcLogReader::Frame(std::string_view offset, std::string_view id, std::string_view lengthCode,
                             std::span<const std::string_view> data, bool remote, bool sent, unsigned bus) const {
    // The millisecond offset is parsed as if it were seconds, so the result is a thousand times
    // the offset in microseconds. For example, "1.5" becomes 1,500,000, and (1,500,000 + 500) /
    // 1000 gives 1500 µs, rounded to the nearest microsecond.
    const std::optional<int64_t> scaled = ParseSecondsAsMicros(offset);  // milliseconds read as seconds
    if (!scaled) return LineRead::Problem("the time offset " + Quoted(offset) + " is not a number of milliseconds");
    FrameEvent logged;
    // The frame time is the file start plus the offset, or the offset alone when no start time is
    // known, capped at LOG_MICROS_MAX.
    logged.epochMicros = std::min(m_startMicros.value_or(0) + (*scaled + 500) / 1000, LOG_MICROS_MAX);
    logged.sent = sent;
    // The bus number is clamped to 255 so it fits the 8-bit channel.
    logged.channel = static_cast<uint8_t>(std::min(bus, 255u));
    CanFrame& frame = logged.frame;
    // The digit count decides the format, not the value. "07FF" is a standard frame and "000007FF"
    // is an extended one.
    frame.format = id.size() > STANDARD_DIGITS_MAX ? FrameFormat::Extended : FrameFormat::Standard;
    const std::optional<uint32_t> value = ParseHex(id);
    if (!value) return LineRead::Problem("the identifier " + Quoted(id) + " is not hexadecimal");
    // An identifier too large for a standard frame, such as "0FFF", is counted as a skipped frame.
    // One too large for an extended frame is reported as a problem instead.
    if (*value > IdentifierMax(frame.format)) {
        std::string reason = "the identifier " + Quoted(id) + ": " + IdentifierTooLargeText(frame.format);
        return frame.extended() ? LineRead::Problem(std::move(reason))
                                : LineRead::Skip(SkippedKind::WideStandardId, std::move(reason));
    }
    frame.id = *value;
    const std::optional<uint64_t> length = ParseDecimal(lengthCode);
    if (!length) return LineRead::Problem("the length " + Quoted(lengthCode) + " is not a number");
    // Length codes 9 to 15 are kept in frame.length. Only the code's value above 15 is skipped.
    if (*length > LENGTH_CODE_MAX)
        return LineRead::Skip(SkippedKind::LengthCodeAbove15, "a length code above 15: " + Quoted(lengthCode));
    frame.length = static_cast<uint8_t>(*length);
    // A remote frame carries no data bytes, so nothing after the length is read for it.
    if (remote) {
        frame.type = FrameType::Remote;
        return LineRead::Frame(logged);
    }
    // At most 8 data bytes are read. A code of 12, for example, reads 8 bytes and sets carried to
    // 8 while the length stays 12.
    const size_t bytes = std::min<size_t>(*length, CLASSIC_BYTES);
    if (data.size() < bytes)
        return LineRead::Problem("the length is " + std::to_string(*length) + " but " + std::to_string(data.size()) +
                                 " data bytes follow");
    for (size_t i = 0; i < bytes; ++i) {
        // Each data byte must be exactly two hex digits. "A" or "0A0" is rejected even though it
        // is valid hex.
        const std::optional<uint32_t> byte = data[i].size() == 2 ? ParseHex(data[i]) : std::nullopt;
        if (!byte) return LineRead::Problem("data byte " + std::to_string(i + 1) + " is " + Quoted(data[i]));
        frame.data[i] = static_cast<uint8_t>(*byte);
    }
    frame.carried = static_cast<uint8_t>(bytes);
    return LineRead::Frame(logged);
}

// "N) time [bus] [type] id [-] length data|RTR"
LineRead TrcLogReader::ReadVersion1(std::span<const std::string_view> words) const {
    // The first word is the line number, which must end in ')'.
    if (words.empty() || !words[0].ends_with(')')) return LineRead::Problem("a line starts with its number and )");
    const bool hasType = m_version >= 11, hasBus = m_version >= 12, hasReserved = m_version >= 13;
    // The positions shift by version. In 1.0 the words are "N) time id length", so id is word 2
    // and length word 3. 1.1 adds the type before the id (id 3, length 4). 1.2 adds the bus at
    // word 2 (id 4, length 5). 1.3 adds a reserved word before the length (length 6).
    const size_t idAt = 2 + (hasBus ? 1 : 0) + (hasType ? 1 : 0);
    const size_t lengthAt = idAt + 1 + (hasReserved ? 1 : 0);
    if (words.size() <= lengthAt) return LineRead::Problem("fewer columns than the file's version has");
    // A 1.0 file has no type column, so each of its lines is read as a received frame.
    const std::string_view type = hasType ? words[idAt - 1] : "Rx";
    if (type == "Error") return LineRead::Skip(SkippedKind::ErrorFrame, ERROR_FRAME_TEXT);
    // An identifier of FFFFFFFF marks a status line even when its type reads Rx or Tx.
    if (type == "Warng" || words[idAt] == "FFFFFFFF") return LineRead::Problem("a status warning, not a frame");
    if (type != "Rx" && type != "Tx")
        return LineRead::Problem("the type is Rx, Tx, Warng or Error, not " + Quoted(type));
    // Everything after the length word is data. Its first word can instead be "RTR" for a remote
    // frame or "ERROR" for an error frame.
    std::span<const std::string_view> data = words.subspan(lengthAt + 1);
    if (!data.empty() && data[0] == "ERROR") return LineRead::Skip(SkippedKind::ErrorFrame, ERROR_FRAME_TEXT);
    const bool remote = !data.empty() && data[0] == "RTR";
    unsigned bus = 0;
    if (hasBus) {
        const std::optional<uint64_t> number = ParseDecimal(words[2]);
        if (!number) return LineRead::Problem("the bus " + Quoted(words[2]) + " is not a number");
        bus = static_cast<unsigned>(std::min<uint64_t>(*number, 255));
    }
    return Frame(words[1], words[idAt], words[lengthAt], data, remote, type == "Tx", bus);
}

LineRead TrcLogReader::ReadVersion2(std::span<const std::string_view> words) const {
    // Falls back to the version's default letters when neither $FILEVERSION nor $COLUMNS has set
    // any.
    const std::string& columns = m_columns.empty() ? DefaultColumns(m_version) : m_columns;
    const size_t typeAt = columns.find('T');
    if (typeAt == std::string::npos || words.size() <= typeAt) return LineRead::Problem("a line without its type");
    const std::string_view type = words[typeAt];
    // CAN FD frame types are counted as skipped rather than treated as problems. Only the DT and
    // RR types go on to become frames.
    if (type == "FD" || type == "FB" || type == "FE" || type == "BI")
        return LineRead::Skip(SkippedKind::FdFrame, FD_FRAME_TEXT);
    if (type == "ER") return LineRead::Skip(SkippedKind::ErrorFrame, ERROR_FRAME_TEXT);
    if (type == "ST") return LineRead::Problem("a status change, not a frame");
    if (type == "EC") return LineRead::Problem("an error counter change, not a frame");
    if (type == "EV") return LineRead::Problem("a user event, not a frame");
    if (type != "DT" && type != "RR") return LineRead::Problem("the message type " + Quoted(type) + " is not known");
    // The data column may be missing entirely, as for a remote frame or a length of 0, so one word
    // fewer than the letters is enough.
    if (words.size() < columns.size() - 1) return LineRead::Problem("fewer columns than $COLUMNS names");
    // Returns the word at the named letter's position, or an empty view when the file names no
    // such column. An empty direction then counts as received, and an empty bus counts as bus 0.
    const auto column = [&](char letter) {
        const size_t at = columns.find(letter);
        return at == std::string::npos ? std::string_view() : words[at];
    };
    const std::string_view direction = column('d');
    if (!direction.empty() && direction != "Rx" && direction != "Tx")
        return LineRead::Problem("the direction is Rx or Tx, not " + Quoted(direction));
    unsigned bus = 0;
    if (const std::string_view b = column('B'); !b.empty()) {
        const std::optional<uint64_t> number = ParseDecimal(b);
        if (!number) return LineRead::Problem("the bus " + Quoted(b) + " is not a number");
        bus = static_cast<unsigned>(std::min<uint64_t>(*number, 255));
    }
    // An 'L' column is used when named; otherwise the 'l' column is used.
    const std::string_view length = columns.find('L') != std::string::npos ? column('L') : column('l');
    // The data bytes are every word from the last column's position on. The span is empty when the
    // line stops before it.
    const std::span<const std::string_view> data = words.subspan(std::min(words.size(), columns.size() - 1));
    return Frame(column('O'), column('I'), length, data, type == "RR", direction == "Tx", bus);
}

}  // namespace tovrin
