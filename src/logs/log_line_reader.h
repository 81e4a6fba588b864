// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frame/frame_event.h"
#include "logs/skipped_frames.h"

namespace tovrin {

// What one line of a log holds: a frame, nothing (headers, comments, blank lines),
// or a problem: why the line cannot be read; a frame a classic bus cannot carry is a
// problem of a counted kind.
struct LineRead {
    std::optional<FrameEvent> frame;
    std::string problem;
    std::optional<SkippedKind> skipped;

    static LineRead Nothing() { return {}; }
    static LineRead Frame(const FrameEvent& frame) { return {frame, {}, {}}; }
    static LineRead Problem(std::string reason) { return {std::nullopt, std::move(reason), {}}; }
    static LineRead Skip(SkippedKind kind, std::string reason) { return {std::nullopt, std::move(reason), kind}; }
};

// Reads a log line by line, in file order; the lines come without their line ends.
class LogLineReader {
public:
    virtual ~LogLineReader() = default;
    virtual LineRead Read(std::string_view line) = 0;
};

}  // namespace tovrin
