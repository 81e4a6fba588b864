// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/bus_log.h"

namespace tovrin::cli {

// Reads a log of any format Tovrin reads, telling on standard error each line or part
// that could not be read and what was skipped. With `take`, each frame goes there as
// it is read instead of into the result. Throws CommandFailure when the file cannot be
// read at all.
BusLog ReadLogTellingProblems(const std::string& path, const FrameEventSink& take = {});

// Tells on standard error what reading `path` could not read and what it skipped.
void TellReadProblems(const BusLog& log, const std::string& path);

// Why a command that needs frames ends: "no frames in FILE".
std::string NoFramesText(const std::string& path);

}  // namespace tovrin::cli
