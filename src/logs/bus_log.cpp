// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/bus_log.h"

#include <memory>

#include "logs/byte_input.h"
#include "logs/log_formats.h"

namespace tovrin {

void TellProblem(BusLog& log, std::string problem) {
    // The count rises for every problem, but only the first BUS_LOG_PROBLEMS_KEPT texts are kept:
    // the 100th is kept, the 101st only counted.
    if (++log.unreadLines <= BUS_LOG_PROBLEMS_KEPT) log.problems.push_back(std::move(problem));
}

BusLog ReadBusLog(std::istream& in, LogFormat format, std::string_view name) {
    BusLog log;
    StreamInput bytes(in);
    const std::unique_ptr<LogReader> reader = MakeLogReader(format, bytes, std::string(name), log);
    // Frames are kept in the order the reader returns them; problems and skipped kinds reach the
    // log through the reader.
    for (FrameEvent logged; reader->Next(logged);) log.frames.push_back(logged);
    return log;
}

BusLog ReadBusLog(const std::string& path) {
    std::vector<FrameEvent> frames;
    // Gathers frames in a separate vector, since the sink overload returns a log whose frames are
    // empty, then moves them in.
    BusLog log = ReadBusLog(path, [&](const FrameEvent& frame) { frames.push_back(frame); });
    log.frames = std::move(frames);
    return log;
}

BusLog ReadBusLog(const std::string& path, const FrameEventSink& take) {
    BusLog log;
    OpenedLog opened(path, log);
    // When no reader could be made, the log returns without Finish being called.
    if (!opened.reader) return log;
    for (FrameEvent logged; opened.reader->Next(logged);) take(logged);
    opened.Finish();
    return log;
}

}  // namespace tovrin
