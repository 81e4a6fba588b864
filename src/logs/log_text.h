// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "frame/frame_event.h"

namespace tovrin {

// The text of a bus log, made as frames arrive: what opens it, the lines of each
// frame, and what has to stay after the last frame. The same text goes to a file
// or to a terminal.
class LogText {
public:
    virtual ~LogText() = default;
    // Starts the text anew: what comes before the first frame.
    virtual std::string Opening() = 0;
    virtual std::string FrameLines(const FrameEvent& logged) = 0;
    // What ends the text as it stands; it is replaced when more frames follow, and it
    // never gets shorter once a frame has come.
    virtual std::string Closing() const = 0;
};

}  // namespace tovrin
