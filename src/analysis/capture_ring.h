// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <functional>

#include "frame/frame_event.h"

namespace tovrin {

// The last stretch of every frame, kept apart from the traffic list: what a capture
// looks back into when its trigger comes.
class CaptureRing {
public:
    explicit CaptureRing(int64_t keepMicros) : m_keepMicros(keepMicros) {}

    // Keeps the frame and lets go of those older than the stretch before the newest.
    void Add(const FrameEvent& event);
    // Each frame kept whose time is `fromMicros` or later, in arrival order.
    void ForEachFrom(int64_t fromMicros, const std::function<void(const FrameEvent&)>& take) const;

    size_t Size() const { return m_frames.size(); }
    int64_t KeepMicros() const { return m_keepMicros; }

private:
    int64_t m_keepMicros;
    int64_t m_newest = INT64_MIN;
    std::deque<FrameEvent> m_frames;
};

}  // namespace tovrin
