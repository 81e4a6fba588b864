// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame_event.h"
#include "logs/skipped_frames.h"

namespace tovrin {

enum class LogFormat { Candump, Asc, Csv, Trc, Blf, Pcap, Pcapng };

// The frames of a log in file order, and what could not be read.
struct BusLog {
    std::vector<FrameEvent> frames;
    // "FILE:LINE: reason" or "FILE: offset N: reason" for the first parts that could not be read.
    std::vector<std::string> problems;
    size_t unreadLines = 0;  // every line or damaged part that could not be read
    SkippedFrames skipped;   // frames a classic bus cannot carry, by kind
    // Set when the file cannot be opened, its format cannot be told, or it cannot be
    // read to its end.
    std::string error;
};
inline constexpr size_t BUS_LOG_PROBLEMS_KEPT = 100;

// Counts the problem, and keeps its text while fewer than BUS_LOG_PROBLEMS_KEPT are kept.
void TellProblem(BusLog& log, std::string problem);

// Reads a log in any format Tovrin reads, told by its content (then by its name), gzip
// or not.
BusLog ReadBusLog(const std::string& path);
// The same, handing each frame on as it is read, so that a log of any length takes
// little memory; the result's frames stay empty.
using FrameEventSink = std::function<void(const FrameEvent&)>;
BusLog ReadBusLog(const std::string& path, const FrameEventSink& take);
// Reads a log in a known format; `name` stands for the file in problems.
BusLog ReadBusLog(std::istream& in, LogFormat format, std::string_view name);

}  // namespace tovrin
