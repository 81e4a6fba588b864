// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every log reader promises, whatever the bytes: frames the bus can carry, a
// bounded list of problems, and frames that come back unchanged through the candump
// form with direction.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "logs/bus_log.h"
#include "logs/candump_log_writer.h"

namespace tovrin::fuzz {

inline void CheckFrame(const FrameEvent& logged) {
    const CanFrame& f = logged.frame;
    if (f.id > IdentifierMax(f.format) || f.length > 15) __builtin_trap();
    if (f.remote() ? f.carried != 0 : f.carried != std::min<uint8_t>(f.length, 8)) __builtin_trap();
    if (logged.epochMicros < 0) __builtin_trap();
    std::istringstream line(CandumpLine(logged, true));
    const BusLog back = ReadBusLog(line, LogFormat::Candump, "back");
    if (back.frames.size() != 1 || !(back.frames[0] == logged)) __builtin_trap();
}

inline void ReadLogChecked(LogFormat format, const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const BusLog log = ReadBusLog(in, format, "fuzz");
    if (log.problems.size() > BUS_LOG_PROBLEMS_KEPT || log.problems.size() > log.unreadLines) __builtin_trap();
    for (const FrameEvent& logged : log.frames) CheckFrame(logged);
}

}  // namespace tovrin::fuzz
