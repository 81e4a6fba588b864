// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/capture_ring.h"

#include <algorithm>

namespace tovrin {

void CaptureRing::Add(const FrameEvent& event) {
    m_frames.push_back(event);
    // The cutoff follows the newest time seen, so an out-of-order frame cannot pull it back.
    m_newest = std::max(m_newest, event.epochMicros);
    while (m_frames.front().epochMicros < m_newest - m_keepMicros) m_frames.pop_front();
}

void CaptureRing::ForEachFrom(int64_t fromMicros, const std::function<void(const FrameEvent&)>& take) const {
    // Frames come in arrival order, not sorted by time, with each one checked.
    for (const FrameEvent& event : m_frames)
        if (event.epochMicros >= fromMicros) take(event);
}

}  // namespace tovrin
