// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/log_formats.h"

#include <algorithm>
#include <array>
#include <vector>

#include "logs/asc_log_reader.h"
#include "logs/asc_log_writer.h"
#include "logs/blf_reader.h"
#include "logs/blf_writer.h"
#include "logs/candump_log_reader.h"
#include "logs/candump_log_writer.h"
#include "logs/csv_log_reader.h"
#include "logs/csv_log_writer.h"
#include "logs/log_fields.h"
#include "logs/pcap_reader.h"
#include "logs/pcap_writer.h"
#include "logs/pcapng_reader.h"
#include "logs/pcapng_writer.h"
#include "logs/text_log_reader.h"
#include "logs/trc_log_reader.h"
#include "logs/trc_log_writer.h"

namespace tovrin {
namespace {

// Only this many leading bytes decide the format, so a very long first line is judged by its
// beginning.
constexpr size_t HEAD_BYTES = 4096;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Drops a trailing ".gz" (three characters) so the extension tests see the name beneath it, e.g.
// "bus.asc.gz" is tested as "bus.asc".
std::string_view WithoutGz(std::string_view path) { return NamesGzip(path) ? path.substr(0, path.size() - 3) : path; }

bool EndsWith(std::string_view path, std::string_view extension) {
    // The name must be strictly longer than the extension, so a name that is only ".log" matches
    // nothing.
    return path.size() > extension.size() && SameLetters(path.substr(path.size() - extension.size()), extension);
}

// Binary formats are told by fixed leading bytes: BLF by its "LOGG" tag, pcapng by its block tag,
// and pcap by any of four magic byte orders.
std::optional<LogFormat> BinaryFormatOf(std::string_view head) {
    if (head.starts_with("LOGG")) return LogFormat::Blf;
    if (head.starts_with("\x0A\x0D\x0D\x0A")) return LogFormat::Pcapng;
    for (const std::string_view magic :
         {"\xD4\xC3\xB2\xA1", "\xA1\xB2\xC3\xD4", "\x4D\x3C\xB2\xA1", "\xA1\xB2\x3C\x4D"})
        if (head.starts_with(magic)) return LogFormat::Pcap;
    return std::nullopt;
}

// The first line that says anything.
std::string_view FirstLine(std::string_view head) {
    // A UTF-8 byte order mark is dropped first, so a CSV header saved with one is still
    // recognised.
    if (head.starts_with(BYTE_ORDER_MARK)) head.remove_prefix(BYTE_ORDER_MARK.size());
    while (!head.empty()) {
        const size_t end = head.find('\n');
        const std::string_view line = head.substr(0, end);
        // Blank lines are skipped; a last piece with no line end is returned even when blank,
        // which ends the search. For example, "\n\nID,LEN" gives "ID,LEN".
        if (!Trimmed(line).empty() || end == std::string_view::npos) return Trimmed(line);
        head.remove_prefix(end + 1);
    }
    return {};
}

std::optional<LogFormat> TextFormatOf(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    const std::string_view first = words.empty() ? std::string_view() : words[0];
    // The tests run in order and the first match wins. Only the first word is looked at until the
    // CSV test.
    if (first.starts_with('(')) return LogFormat::Candump;
    if (first == "date" || first == "base" || first.starts_with("//")) return LogFormat::Asc;
    // ";$FILEVERSION=2.1", ";##########", or a 1.x frame line "1)  1841 ...".
    if (first.starts_with(';') || (first.size() > 1 && first.back() == ')')) return LogFormat::Trc;
    // Only when no first word decided is the line split at commas: it is CSV when some trimmed
    // cell is exactly "ID" and some is "LEN", as in "Time,ID,LEN,D0".
    const std::vector<std::string_view> cells = SplitCells(line, ',');
    const auto has = [&](std::string_view name) {
        return std::any_of(cells.begin(), cells.end(), [&](std::string_view c) { return Trimmed(c) == name; });
    };
    if (has("ID") && has("LEN")) return LogFormat::Csv;
    return std::nullopt;
}

// ".pcap" is tried before ".pcapng", but EndsWith needs the whole extension at the very end, so
// "x.pcapng" still matches only ".pcapng".
constexpr std::array<std::pair<std::string_view, LogFormat>, 7> EXTENSIONS{{{".log", LogFormat::Candump},
                                                                            {".asc", LogFormat::Asc},
                                                                            {".csv", LogFormat::Csv},
                                                                            {".trc", LogFormat::Trc},
                                                                            {".blf", LogFormat::Blf},
                                                                            {".pcap", LogFormat::Pcap},
                                                                            {".pcapng", LogFormat::Pcapng}}};

std::optional<LogFormat> FormatOfName(std::string_view path) {
    for (const auto& [extension, format] : EXTENSIONS)
        if (EndsWith(WithoutGz(path), extension)) return format;
    return std::nullopt;
}

// The text formats differ only in the Lines object handed to TextLogReader, which is given the
// input, the name and the report.
template <typename Lines>
std::unique_ptr<LogReader> Text(ByteInput& in, std::string name, BusLog& report) {
    return std::make_unique<TextLogReader>(in, std::make_unique<Lines>(), std::move(name), report);
}

// Constructor arguments ride as template arguments, such as the TRC version, so that a plain
// function pointer can fill the table's `text` and `writer` fields.
template <typename Text, auto... Arguments>
std::unique_ptr<LogText> MakeText() {
    return std::make_unique<Text>(Arguments...);
}

template <typename Text, auto... Arguments>
std::unique_ptr<LogWriter> MakeTextWriter(FileOutput& out) {
    return std::make_unique<TextLogWriter>(out, std::make_unique<Text>(Arguments...));
}

std::unique_ptr<LogWriter> MakeBlfWriter(FileOutput& out) { return std::make_unique<BlfWriter>(out); }

// Direction, channel and microsecond times are all kept.
constexpr LogHolds ALL{true, true, true};
// Several names share an extension, and LogWriteFormatForPath takes the first match: ".log" gives
// "candump" and ".trc" gives TRC 2.1, never the direction or 1.1 variants.
constexpr std::array<LogWriteFormat, 9> WRITE_FORMATS{{
    {"candump", ".log", {false, false, true}, MakeText<CandumpLog, false>, MakeTextWriter<CandumpLog, false>},
    {"candump-direction", ".log", {true, false, true}, MakeText<CandumpLog, true>, MakeTextWriter<CandumpLog, true>},
    {"asc", ".asc", ALL, MakeText<AscLog>, MakeTextWriter<AscLog>},
    {"csv", ".csv", {true, false, true}, MakeText<CsvLog>, MakeTextWriter<CsvLog>},
    {"trc", ".trc", ALL, MakeText<TrcLog, TrcVersion::V2_1>, MakeTextWriter<TrcLog, TrcVersion::V2_1>},
    {"trc-1.1",
     ".trc",
     {true, false, false},
     MakeText<TrcLog, TrcVersion::V1_1>,
     MakeTextWriter<TrcLog, TrcVersion::V1_1>},
    {"blf", ".blf", ALL, nullptr, MakeBlfWriter},
    {"pcap", ".pcap", {false, false, true}, MakeText<PcapLog>, MakeTextWriter<PcapLog>},
    {"pcapng", ".pcapng", ALL, MakeText<PcapngLog>, MakeTextWriter<PcapngLog>},
}};

}  // namespace

std::unique_ptr<LogReader> MakeLogReader(LogFormat format, ByteInput& in, std::string name, BusLog& report) {
    switch (format) {
        case LogFormat::Candump:
            return Text<CandumpLogReader>(in, std::move(name), report);
        case LogFormat::Asc:
            return Text<AscLogReader>(in, std::move(name), report);
        case LogFormat::Csv:
            return Text<CsvLogReader>(in, std::move(name), report);
        case LogFormat::Trc:
            return Text<TrcLogReader>(in, std::move(name), report);
        case LogFormat::Blf:
            return std::make_unique<BlfReader>(in, std::move(name), report);
        case LogFormat::Pcap:
            return std::make_unique<PcapReader>(in, std::move(name), report);
        case LogFormat::Pcapng:
            return std::make_unique<PcapngReader>(in, std::move(name), report);
    }
    // Reached only with a value outside the enumerators, e.g. one cast from an integer.
    return nullptr;
}

std::vector<std::string_view> LogReadExtensions() {
    std::vector<std::string_view> extensions;
    for (const auto& [extension, format] : EXTENSIONS) extensions.push_back(extension);
    return extensions;
}

// Content wins over the name: binary tags first, then the first meaningful line, and the extension
// only when neither tells. So a candump log named ".csv" is read as candump.
std::optional<LogFormat> LogFormatOf(std::string_view path, std::string_view head) {
    if (const std::optional<LogFormat> binary = BinaryFormatOf(head)) return binary;
    if (const std::optional<LogFormat> text = TextFormatOf(FirstLine(head))) return text;
    return FormatOfName(path);
}

std::span<const LogWriteFormat> LogWriteFormats() { return WRITE_FORMATS; }

// An exact, case-sensitive match on the name; null when no entry matches.
const LogWriteFormat* FindLogWriteFormat(std::string_view name) {
    for (const LogWriteFormat& format : WRITE_FORMATS)
        if (format.name == name) return &format;
    return nullptr;
}

// The first entry whose extension ends the path wins, so table order decides between formats that
// share an extension.
const LogWriteFormat* LogWriteFormatForPath(std::string_view path) {
    for (const LogWriteFormat& format : WRITE_FORMATS)
        if (EndsWith(WithoutGz(path), format.extension)) return &format;
    return nullptr;
}

std::string LogWriteFormatNames() {
    std::string names;
    for (const LogWriteFormat& format : WRITE_FORMATS) names += (names.empty() ? "" : ", ") + std::string(format.name);
    return names;
}

OpenedLog::OpenedLog(const std::string& path_, BusLog& report_) : path(path_), report(report_), input(path_) {
    std::string head(HEAD_BYTES, '\0');
    // The head shrinks to the bytes actually read, so a 10-byte file gives a 10-byte head and the
    // format tests never see the zero fill.
    head.resize(input.Read(head.data(), head.size()));
    // Each failure sets report.error and returns with reader left null, which is how callers learn
    // the log cannot be read.
    if (!input.Error().empty()) {
        report.error = path + ": " + input.Error();
        return;
    }
    format = LogFormatOf(path, head);
    if (!format) {
        report.error = path + ": not a log Tovrin reads (candump, ASC, CSV, TRC, BLF, pcap or pcapng)";
        return;
    }
    // Reading the head consumed bytes, so the reader must start again from the file's start. An
    // input that cannot go back is refused.
    if (!input.Rewind()) {
        report.error = path + ": cannot be read from its start again";
        return;
    }
    reader = MakeLogReader(*format, input, path, report);
}

void OpenedLog::Finish() {
    // A read error is recorded only when no error was set before, so the first reason given stays.
    if (!input.Error().empty() && report.error.empty()) report.error = path + ": " + input.Error();
}

}  // namespace tovrin
