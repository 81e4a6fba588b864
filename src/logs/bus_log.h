#pragma once
#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/log_line_reader.h"
#include "frame/frame_event.h"

namespace tovrin {

enum class LogFormat { Candump, Asc, Csv };

std::unique_ptr<LogLineReader> MakeLogReader(LogFormat format);

// The format a log's first line shows ("(" candump; "date", "base", "//" ASC; a header
// with ID and LEN columns CSV), else the one its name's extension (.log, .asc, .csv)
// names; nothing when neither tells.
std::optional<LogFormat> LogFormatOf(std::string_view path, std::string_view firstLine);

// The frames of a log in file order, and what could not be read.
struct BusLog {
    std::vector<FrameEvent> frames;
    // "FILE:LINE: reason" for the first lines that could not be read.
    std::vector<std::string> problems;
    size_t unreadLines = 0;  // every line that could not be read
    // Set when the file cannot be opened, its format cannot be told, or it cannot be
    // read to its end.
    std::string error;
};
inline constexpr size_t BUS_LOG_PROBLEMS_KEPT = 100;

// Reads a candump, ASC or CSV log, whichever the file is.
BusLog ReadBusLog(const std::string& path);
// The same, handing each frame on as it is read, so that a log of any length takes no
// memory; the result's frames stay empty.
using FrameEventSink = std::function<void(const FrameEvent&)>;
BusLog ReadBusLog(const std::string& path, const FrameEventSink& take);
// Reads the lines of a log in a known format; `name` stands for the file in problems.
BusLog ReadBusLog(std::istream& in, LogFormat format, std::string_view name);

}  // namespace tovrin
