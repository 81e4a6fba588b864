// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/bus_load.h"
#include "analysis/id_statistics.h"
#include "frame/frame_event.h"

namespace tovrin {

// Bus load and per-identifier figures fed by one stream of frames: each frame's
// length on the wire is worked out once for both.
class BusStatistics {
public:
    BusStatistics(uint32_t bitRate, int64_t intervalMicros) : m_load(bitRate, intervalMicros) {}

    void StartAt(int64_t epochMicros) { m_load.StartAt(epochMicros); }
    void Add(const FrameEvent& event);
    void AdvanceTo(int64_t epochMicros) { m_load.AdvanceTo(epochMicros); }

    BusLoad& Load() { return m_load; }
    const BusLoad& Load() const { return m_load; }
    // Over the load's span, so that the identifiers' loads add up to its average.
    std::vector<IdSummary> IdSummaries() const { return m_ids.Summaries(m_load.SpanSeconds(), m_load.BitRate()); }

private:
    BusLoad m_load;
    IdStatistics m_ids;
};

}  // namespace tovrin
