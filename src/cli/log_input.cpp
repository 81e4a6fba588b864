#include "cli/log_input.h"

#include <cstdio>

#include "cli/cli_error.h"

namespace tovrin::cli {

BusLog ReadLogTellingProblems(const std::string& path, const FrameEventSink& take) {
    BusLog log = take ? ReadBusLog(path, take) : ReadBusLog(path);
    if (!log.error.empty()) throw CommandFailure(log.error);
    for (const std::string& problem : log.problems) std::fprintf(stderr, "tovrin-cli: %s\n", problem.c_str());
    if (log.unreadLines > log.problems.size())
        std::fprintf(stderr, "tovrin-cli: %s: %zu more lines could not be read\n", path.c_str(),
                     log.unreadLines - log.problems.size());
    return log;
}

std::string NoFramesText(const std::string& path) { return "no frames in " + path; }

}  // namespace tovrin::cli
