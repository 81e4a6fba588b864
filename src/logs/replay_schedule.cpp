// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/replay_schedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tovrin {
namespace {

// A hundred years: later instants overflow the clocks that wait for them.
constexpr int64_t DUE_MAX_MICROS = 100LL * 365 * 24 * 3600 * 1'000'000;
constexpr int64_t BITS_PER_BYTE = 10;  // 8N1: start, eight data bits, stop

// A speed of 0 or below makes every time 0, so frames are held back only by the line. Otherwise
// 3000 µs at speed 2 gives 1500, and results are capped at a hundred years.
int64_t Scaled(int64_t micros, double speed) {
    if (speed <= 0) return 0;
    const double scaled = std::round(static_cast<double>(micros) / speed);
    return scaled >= static_cast<double>(DUE_MAX_MICROS) ? DUE_MAX_MICROS : static_cast<int64_t>(scaled);
}

}  // namespace

ReplaySchedule::ReplaySchedule(ReplayFrames& frames, ReplayOptions options)
    : m_frames(frames), m_options(std::move(options)) {
    CountChosen();
}

ReplaySchedule::ReplaySchedule(std::span<const FrameEvent> log, ReplayOptions options)
    : m_inMemory(std::make_unique<ReplayFramesInMemory>(log)), m_frames(*m_inMemory), m_options(std::move(options)) {
    CountChosen();
}

// Counts the chosen frames in one full pass, then rewinds so that the first Next starts at the
// first frame.
void ReplaySchedule::CountChosen() {
    while (const FrameEvent* logged = m_frames.Next())
        if (Chosen(*logged)) ++m_framesPerLoop;
    m_frames.Rewind();
}

bool ReplaySchedule::Chosen(const FrameEvent& logged) const {
    const FrameKey key{logged.frame.id, logged.frame.format};
    // Matches on both identifier and format; an empty list chooses every frame.
    return m_options.ids.empty() || std::find(m_options.ids.begin(), m_options.ids.end(), key) != m_options.ids.end();
}

std::optional<ReplayStep> ReplaySchedule::Next() {
    // With no chosen frames, nothing is ever due, even for endless loops, which would otherwise
    // rewind without end.
    if (m_framesPerLoop == 0) return std::nullopt;
    for (;;) {
        const FrameEvent* next = m_frames.Next();
        if (!next) {
            // With loops at 0 this never ends the replay.
            if (m_options.loops != 0 && m_loop + 1 >= m_options.loops) return std::nullopt;
            ++m_loop;
            m_frames.Rewind();
            // Forgetting the previous time makes the first frame of the new loop add no gap.
            m_previousTime.reset();
            continue;
        }
        const FrameEvent& logged = *next;
        if (!Chosen(logged)) continue;
        if (m_previousTime) {
            const int64_t gap = std::max<int64_t>(logged.epochMicros - *m_previousTime, 0);
            // Each gap and the running sum are capped, so the sum cannot overflow however long the
            // replay runs.
            m_recordedMicros = std::min(m_recordedMicros + std::min(gap, DUE_MAX_MICROS), DUE_MAX_MICROS);
        }
        m_previousTime = logged.epochMicros;
        // The due time is the scaled recorded time, but never earlier than the moment the line is
        // free.
        const int64_t due = std::max(Scaled(m_recordedMicros, m_options.speed), m_lineFreeMicros);
        return ReplayStep{&logged, due, m_loop};
    }
}

void ReplaySchedule::WentOut(int64_t atMicros, size_t bytes) {
    // A rate of 0 means no pacing, and m_lineFreeMicros stays 0.
    if (m_options.lineBaud == 0) return;
    const int64_t bits = static_cast<int64_t>(bytes) * BITS_PER_BYTE * 1'000'000;
    // The time on the line is rounded up: 16 bytes at 115200 baud are 160 bits, 1388.9 µs, so the
    // line is free 1389 µs after the send.
    m_lineFreeMicros = atMicros + (bits + m_options.lineBaud - 1) / m_options.lineBaud;
}

}  // namespace tovrin
