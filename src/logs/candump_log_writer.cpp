// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/candump_log_writer.h"

#include "logs/candump_frame.h"
#include "logs/log_fields.h"

namespace tovrin {

// Builds one candump line from the time, the fixed interface name and the frame text, then adds
// the direction suffix only when asked for, and always ends with a newline.
std::string CandumpLine(const FrameEvent& logged, bool withDirection) {
    std::string line =
        "(" + SecondsText(logged.epochMicros) + ") " + CANDUMP_INTERFACE_NAME + " " + CandumpFrameText(logged.frame);
    if (withDirection) line += logged.sent ? " T" : " R";
    line += '\n';
    return line;
}

}  // namespace tovrin
