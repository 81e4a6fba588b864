// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

namespace tovrin {

// The moment the sniffer shows, in the frames' own time. Live frames carry the
// computer's time; a log carries the time it was recorded, which may be long ago. The
// sniffer's "now" is the newest frame's time, moving on with the computer's clock
// while no frame comes, so that changes fade whether the frames are live or replayed.
class SnifferClock {
public:
    void Saw(int64_t frameMicros) { m_newest = m_newest ? std::max(*m_newest, frameMicros) : frameMicros; }
    // Asked at each redraw with the computer's time.
    int64_t Now(int64_t wallMicros);
    void Clear() { *this = {}; }

private:
    std::optional<int64_t> m_newest;
    std::optional<int64_t> m_newestAtLastLook;
    int64_t m_offset = 0;  // the frames' time less the computer's, at the newest frame
};

}  // namespace tovrin
