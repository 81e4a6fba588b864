#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frame/frame_event.h"

namespace tovrin {

// What one line of a log holds: a frame, nothing (headers, comments, blank lines),
// or a problem: why the line cannot be read.
struct LineRead {
    std::optional<FrameEvent> frame;
    std::string problem;

    static LineRead Nothing() { return {}; }
    static LineRead Frame(const FrameEvent& frame) { return {frame, {}}; }
    static LineRead Problem(std::string reason) { return {std::nullopt, std::move(reason)}; }
};

// Reads a log line by line, in file order; the lines come without their line ends.
class LogLineReader {
public:
    virtual ~LogLineReader() = default;
    virtual LineRead Read(std::string_view line) = 0;
};

}  // namespace tovrin
