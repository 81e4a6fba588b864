// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

#include "frame/frame_event.h"

namespace tovrin {

// The frames of a log, one at a time in file order, so that a log of any size takes
// little memory. What cannot be read goes to the report the reader was made with.
class LogReader {
public:
    virtual ~LogReader() = default;
    // False at the end of the log.
    virtual bool Next(FrameEvent& logged) = 0;
    // Where the last frame's line begins in the input; nothing for a log not read by lines.
    virtual std::optional<uint64_t> LineOffset() const { return std::nullopt; }
};

}  // namespace tovrin
