#include "logs/bus_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "logs/asc_log_reader.h"
#include "logs/byte_input.h"
#include "logs/candump_log_reader.h"
#include "logs/csv_log_reader.h"
#include "logs/line_input.h"
#include "logs/log_fields.h"

namespace tovrin {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool EndsWith(std::string_view path, std::string_view extension) {
    if (path.size() <= extension.size()) return false;
    return SameLetters(path.substr(path.size() - extension.size()), extension);
}

constexpr char TOO_LONG[] = "a line longer than 64 KiB, far more than a log line holds; skipped";

// Reads one line after another, handing each frame to `take` and each problem to `log`;
// `first` is a line already taken from `in`. Returns the number of the last line read.
size_t ReadLines(LineInput& in, std::optional<TextLine> first, LogLineReader& reader, std::string_view name,
                 const FrameEventSink& take, BusLog& log) {
    TextLine line;
    for (;;) {
        if (first) {
            line = *first;
            first.reset();
        } else if (!in.Next(line)) {
            return line.number;
        }
        LineRead read = line.tooLong ? LineRead::Problem(TOO_LONG) : reader.Read(line.text);
        if (read.frame) take(*read.frame);
        if (read.problem.empty()) continue;
        if (++log.unreadLines <= BUS_LOG_PROBLEMS_KEPT)
            log.problems.push_back(std::string(name) + ":" + std::to_string(line.number) + ": " + read.problem);
    }
}

}  // namespace

std::unique_ptr<LogLineReader> MakeLogReader(LogFormat format) {
    switch (format) {
        case LogFormat::Candump:
            return std::make_unique<CandumpLogReader>();
        case LogFormat::Asc:
            return std::make_unique<AscLogReader>();
        case LogFormat::Csv:
            return std::make_unique<CsvLogReader>();
    }
    return nullptr;
}

std::optional<LogFormat> LogFormatOf(std::string_view path, std::string_view firstLine) {
    const std::vector<std::string_view> words = SplitWords(firstLine);
    const std::string_view first = words.empty() ? std::string_view() : words[0];
    if (first.starts_with('(')) return LogFormat::Candump;
    if (first == "date" || first == "base" || first.starts_with("//")) return LogFormat::Asc;
    const std::vector<std::string_view> cells = SplitCells(firstLine, ',');
    const auto has = [&](std::string_view name) {
        return std::any_of(cells.begin(), cells.end(), [&](std::string_view c) { return Trimmed(c) == name; });
    };
    if (has("ID") && has("LEN")) return LogFormat::Csv;
    if (EndsWith(path, ".log")) return LogFormat::Candump;
    if (EndsWith(path, ".asc")) return LogFormat::Asc;
    if (EndsWith(path, ".csv")) return LogFormat::Csv;
    return std::nullopt;
}

BusLog ReadBusLog(std::istream& in, LogFormat format, std::string_view name) {
    BusLog log;
    StreamInput bytes(in);
    LineInput lines(bytes);
    const std::unique_ptr<LogLineReader> reader = MakeLogReader(format);
    ReadLines(
        lines, std::nullopt, *reader, name, [&](const FrameEvent& frame) { log.frames.push_back(frame); }, log);
    return log;
}

BusLog ReadBusLog(const std::string& path) {
    std::vector<FrameEvent> frames;
    BusLog log = ReadBusLog(path, [&](const FrameEvent& frame) { frames.push_back(frame); });
    log.frames = std::move(frames);
    return log;
}

BusLog ReadBusLog(const std::string& path, const FrameEventSink& take) {
    BusLog log;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.error = path + ": " + std::strerror(errno);
        return log;
    }
    StreamInput bytes(in);
    LineInput lines(bytes);
    // The first line that says anything tells the format.
    TextLine first;
    std::string firstText;
    bool found = false;
    while (!found && lines.Next(first)) {
        firstText = first.text;
        if (first.number == 1 && firstText.starts_with(BYTE_ORDER_MARK)) firstText.erase(0, BYTE_ORDER_MARK.size());
        found = first.tooLong || !Trimmed(firstText).empty();
    }
    if (in.bad()) {
        log.error = path + ": " + std::strerror(errno);
        return log;
    }
    const std::optional<LogFormat> format = LogFormatOf(path, found ? firstText : std::string());
    if (!format) {
        log.error = path + ": neither a candump log, an ASC log nor a CSV log";
        return log;
    }
    const std::unique_ptr<LogLineReader> reader = MakeLogReader(*format);
    first.text = firstText;
    const size_t last = found ? ReadLines(lines, first, *reader, path, take, log) : first.number;
    if (in.bad()) log.error = path + ": " + std::strerror(errno) + " after line " + std::to_string(last);
    return log;
}

}  // namespace tovrin
