// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "logs/bus_log.h"
#include "logs/log_formats.h"
#include "logs/replay_schedule.h"

namespace tovrin {

// A log file's frames for a replay, read from the file again for each loop, so that a
// log of any size takes little memory. The first reading's report tells what could
// not be read; the later readings are not told again.
class LogFileFrames final : public ReplayFrames {
public:
    explicit LogFileFrames(std::string path);
    const FrameEvent* Next() override;
    void Rewind() override;

    // The first reading's problems and skipped frames, and its error: set at once when
    // the file cannot be read at all.
    const BusLog& FirstReading() const { return m_first; }
    // Frames the first reading has given so far.
    uint64_t FramesRead() const { return m_framesRead; }

private:
    std::string m_path;
    BusLog m_first, m_again;
    bool m_firstReading = true;
    std::unique_ptr<OpenedLog> m_opened;
    FrameEvent m_current;
    uint64_t m_framesRead = 0;
};

}  // namespace tovrin
