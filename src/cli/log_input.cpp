// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/log_input.h"

#include <cstdio>

#include "cli/cli_error.h"

namespace tovrin::cli {

BusLog ReadLogTellingProblems(const std::string& path, const FrameEventSink& take) {
    // An empty take collects frames into the log; otherwise each frame goes to take as it is read.
    BusLog log = take ? ReadBusLog(path, take) : ReadBusLog(path);
    // Problems are told before the error is thrown, so what was learned about a failing file is
    // still shown.
    TellReadProblems(log, path);
    if (!log.error.empty()) throw CommandFailure(log.error);
    return log;
}

void TellReadProblems(const BusLog& log, const std::string& path) {
    for (const std::string& problem : log.problems) std::fprintf(stderr, "tovrin-cli: %s\n", problem.c_str());
    // problems holds only some of the unread lines; the rest are told as one count: 10 unread with
    // 4 problems gives "6 more lines or parts".
    if (log.unreadLines > log.problems.size())
        std::fprintf(stderr, "tovrin-cli: %s: %zu more lines or parts could not be read\n", path.c_str(),
                     log.unreadLines - log.problems.size());
    if (const std::string note = log.skipped.Note(); !note.empty())
        std::fprintf(stderr, "tovrin-cli: %s: %s\n", path.c_str(), note.c_str());
}

std::string NoFramesText(const std::string& path) { return "no frames in " + path; }

}  // namespace tovrin::cli
