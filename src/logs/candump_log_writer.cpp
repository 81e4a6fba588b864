#include "logs/candump_log_writer.h"

#include <cinttypes>
#include <cstdio>

#include "logs/candump_frame.h"

namespace tovrin {

std::string CandumpLine(const LoggedFrame& logged, bool withDirection) {
    char head[64];
    std::snprintf(head, sizeof head, "(%" PRId64 ".%06" PRId64 ") %s ", logged.epochMicros / 1'000'000,
                  logged.epochMicros % 1'000'000, CANDUMP_INTERFACE_NAME);
    std::string line = head + CandumpFrameText(logged.frame);
    if (withDirection) line += logged.sent ? " T" : " R";
    line += '\n';
    return line;
}

}  // namespace tovrin
