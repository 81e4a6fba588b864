// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/replay_run.h"

#include <utility>

namespace tovrin {

// m_frames is filled before m_schedule is made, so the schedule refers to the member vector and
// not to the moved-from argument.
ReplayRun::ReplayRun(std::vector<FrameEvent> frames, ReplayOptions options, int64_t nowMicros)
    : m_frames(std::move(frames)), m_schedule(m_frames, options), m_startMicros(nowMicros) {
    Begin(options);
}

ReplayRun::ReplayRun(std::unique_ptr<ReplayFrames> frames, ReplayOptions options, int64_t nowMicros)
    : m_reading(std::move(frames)), m_schedule(*m_reading, options), m_startMicros(nowMicros) {
    Begin(options);
}

void ReplayRun::Begin(const ReplayOptions& options) {
    // The total is 0 when looping until stopped. Otherwise it is the chosen frames per loop times
    // the number of loops.
    m_total = options.loops == 0 ? 0 : m_schedule.FramesPerLoop() * options.loops;
    // The first step is fetched at once; a log with no chosen frames leaves the run finished from
    // the start.
    m_step = m_schedule.Next();
}

const FrameEvent* ReplayRun::Due(int64_t nowMicros) const {
    // Due times are compared on the elapsed clock, which pauses and the first send shift.
    if (m_stopped || Paused() || !m_step || Elapsed(nowMicros) < m_step->dueMicros) return nullptr;
    return m_step->logged;
}

// The replay's clock starts when the first frame has really gone: a late first tick
// must not shorten the gap after it.
void ReplayRun::WentOut(int64_t nowMicros, size_t bytes) {
    if (!m_step) return;
    // Moves the start so that the first frame's due time is exactly now.
    if (m_sent == 0) m_startMicros = nowMicros - m_step->dueMicros;
    // The line's busy time is given on the replay's clock, the same one that due times use.
    m_schedule.WentOut(Elapsed(nowMicros), bytes);
    ++m_sent;
    m_step = m_schedule.Next();
}

void ReplayRun::Pause(int64_t nowMicros) {
    if (!Paused()) m_pausedAt = nowMicros;
}

void ReplayRun::Resume(int64_t nowMicros) {
    if (!Paused()) return;
    // The start moves on by the length of the pause: paused at 5 s and resumed at 8 s moves it by
    // 3 s.
    m_startMicros += nowMicros - *m_pausedAt;
    m_pausedAt.reset();
}

void ReplayRun::Stop() { m_stopped = true; }

}  // namespace tovrin
