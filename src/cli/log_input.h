#pragma once
#include <string>

#include "logs/bus_log.h"

namespace tovrin::cli {

// Reads a candump, ASC or CSV log, telling on standard error each line that could
// not be read. With `take`, each frame goes there as it is read instead of into the
// result. Throws CommandFailure when the file cannot be read at all.
BusLog ReadLogTellingProblems(const std::string& path, const FrameEventSink& take = {});

// Why a command that needs frames ends: "no frames in FILE".
std::string NoFramesText(const std::string& path);

}  // namespace tovrin::cli
