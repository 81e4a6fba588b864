// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "frame/frame_event.h"

namespace tovrin::test {

// Frames written as a log would hold them, one per line: "MS ID#DATA" with the time in
// milliseconds, the identifier in hex (8 digits: 29 bits) and the data in hex, "T" at
// the end for a frame this end sent: "0 7E0#0322F190 T", "12.5 18DAF110#100B6201".
std::vector<FrameEvent> FrameScript(const std::vector<std::string>& lines);
FrameEvent ScriptFrame(const std::string& line);

}  // namespace tovrin::test
