// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bus_statistics.h"

#include "analysis/frame_bits.h"

namespace tovrin {

void BusStatistics::Add(const FrameEvent& event) {
    // The wire length is measured once here, and the same bit count feeds both the load and the
    // per-identifier figures.
    const uint32_t bits = MeasureOnWire(event.frame).totalBits;
    m_load.Add(event.epochMicros, bits);
    m_ids.Add(event, bits);
}

}  // namespace tovrin
