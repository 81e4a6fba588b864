// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sniffer_clock.h"

namespace tovrin {

int64_t SnifferClock::Now(int64_t wallMicros) {
    if (!m_newest) return wallMicros;
    // The offset is recomputed only when a newer frame arrived since the last call. Between
    // frames, "now" advances with the wall clock.
    if (m_newest != m_newestAtLastLook) {
        m_newestAtLastLook = m_newest;
        m_offset = *m_newest - wallMicros;
    }
    return wallMicros + m_offset;
}

}  // namespace tovrin
