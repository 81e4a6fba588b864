// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "frame/frame_event.h"

namespace tovrin {

// A frame's identity on the bus: standard 0x123 and extended 0x00000123 differ.
struct FrameKey {
    uint32_t id = 0;
    FrameFormat format = FrameFormat::Standard;
    bool operator==(const FrameKey&) const = default;
};

struct ReplayOptions {
    double speed = 1.0;           // recorded gaps are divided by it; 0 keeps no gaps
    uint64_t loops = 1;           // times through the log; 0: until stopped
    std::vector<FrameKey> ids{};  // the frames to send; empty: all of them
    unsigned lineBaud = 0;        // the serial line's rate (10 bits a byte); 0: not paced
};

struct ReplayStep {
    const FrameEvent* logged;
    int64_t dueMicros;  // after the start of the replay
    uint64_t loop;      // counted from 0
};

// The frames a replay goes through, again from the first for each loop.
class ReplayFrames {
public:
    virtual ~ReplayFrames() = default;
    // The next frame, valid until the next call; null after the last.
    virtual const FrameEvent* Next() = 0;
    // Back before the first frame.
    virtual void Rewind() = 0;
};

// The frames of a log in memory.
class ReplayFramesInMemory final : public ReplayFrames {
public:
    explicit ReplayFramesInMemory(std::span<const FrameEvent> log) : m_log(log) {}
    const FrameEvent* Next() override { return m_next < m_log.size() ? &m_log[m_next++] : nullptr; }
    void Rewind() override { m_next = 0; }

private:
    std::span<const FrameEvent> m_log;
    size_t m_next = 0;
};

// When each frame of a log goes out in a replay. A frame is due after the one before
// it by their recorded gap divided by the speed; due times count from the start and
// never from the moment a frame really went, so a late frame does not delay the rest.
// Frames keep their order in the log: a gap that runs backwards counts as none. A new
// loop starts right after the last frame of the one before. Times are handed in by
// the caller, so the schedule runs on any clock.
class ReplaySchedule {
public:
    // Goes through the frames once to count those chosen; they must outlive the schedule.
    ReplaySchedule(ReplayFrames& frames, ReplayOptions options);
    ReplaySchedule(std::span<const FrameEvent> log, ReplayOptions options);

    // The next frame and when it is due; nothing once every loop is done. No frame is
    // due before the line has taken the one before it.
    std::optional<ReplayStep> Next();
    // The frame of the last step went to the line at `atMicros`, as `bytes` bytes.
    void WentOut(int64_t atMicros, size_t bytes);

    uint64_t FramesPerLoop() const { return m_framesPerLoop; }

private:
    void CountChosen();
    bool Chosen(const FrameEvent& logged) const;

    std::unique_ptr<ReplayFrames> m_inMemory;  // the frames when the schedule was given a log
    ReplayFrames& m_frames;
    ReplayOptions m_options;
    uint64_t m_framesPerLoop = 0;
    uint64_t m_loop = 0;
    std::optional<int64_t> m_previousTime;  // the last chosen frame's time in this loop
    int64_t m_recordedMicros = 0;           // the recorded gaps so far
    int64_t m_lineFreeMicros = 0;
};

}  // namespace tovrin
