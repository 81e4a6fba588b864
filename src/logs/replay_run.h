// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "logs/replay_schedule.h"

namespace tovrin {

// A replay that a person watches and may pause or stop, on a clock the caller reads
// (microseconds, any origin). The schedule's time counts from the start and stands
// still while paused, so the gaps after a pause are the recorded ones. Nothing is due
// once stopped, paused or finished.
class ReplayRun {
public:
    ReplayRun(std::vector<FrameEvent> frames, ReplayOptions options, int64_t nowMicros);
    // Frames read as they go, as from a log file too large for the memory.
    ReplayRun(std::unique_ptr<ReplayFrames> frames, ReplayOptions options, int64_t nowMicros);
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // The frame due at `nowMicros`, if one is; the same until WentOut.
    const FrameEvent* Due(int64_t nowMicros) const;
    // The frame Due gave went to the line at `nowMicros`, as `bytes` bytes.
    void WentOut(int64_t nowMicros, size_t bytes);

    void Pause(int64_t nowMicros);
    void Resume(int64_t nowMicros);
    void Stop();

    bool Paused() const { return m_pausedAt.has_value(); }
    bool Stopped() const { return m_stopped; }
    bool Finished() const { return !m_step.has_value(); }
    uint64_t Sent() const { return m_sent; }
    uint64_t Total() const { return m_total; }

private:
    int64_t Elapsed(int64_t nowMicros) const { return nowMicros - m_startMicros; }
    void Begin(const ReplayOptions& options);

    const std::vector<FrameEvent> m_frames;         // before the schedule, which points into it
    const std::unique_ptr<ReplayFrames> m_reading;  // the same, when read as they go
    ReplaySchedule m_schedule;
    std::optional<ReplayStep> m_step;  // the next frame to go
    int64_t m_startMicros;             // moved on by every pause
    std::optional<int64_t> m_pausedAt;
    bool m_stopped = false;
    uint64_t m_sent = 0;
    uint64_t m_total = 0;
};

}  // namespace tovrin
