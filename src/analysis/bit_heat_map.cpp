// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bit_heat_map.h"

#include <algorithm>
#include <bit>

#include "signals/bit_layout.h"

namespace tovrin {

// Remote frames are left out entirely, so they count neither as frames nor as changes for their
// identifier.
void BitHeatMap::Take(const FrameEvent& event) {
    const CanFrame& frame = event.frame;
    if (frame.remote()) return;
    Counts& counts = m_ids.At(frame.id, frame.extended());
    const size_t carried = std::min<size_t>(frame.carried, 8);
    const uint64_t word = FrameWords::Read(frame.data.data(), carried).little;
    // The first frame of an identifier only sets `last`. After that, each set bit of the XOR adds
    // one change at its position, clearing the lowest set bit each round: 0x05 after 0x01 gives
    // 0x04, so changes[2] grows by one.
    if (counts.frames > 0)
        for (uint64_t changed = word ^ counts.last; changed; changed &= changed - 1)
            ++counts.changes[static_cast<size_t>(std::countr_zero(changed))];
    // Only bits the frame carried count here: a 2-byte frame adds to carried[0..15] alone, so
    // short frames do not lower onesShare for the later bytes.
    for (size_t bit = 0; bit < 8 * carried; ++bit) {
        ++counts.carried[bit];
        counts.ones[bit] += (word >> bit) & 1;
    }
    counts.last = word;
    ++counts.frames;
}

std::array<BitHeat, 64> BitHeatMap::Cells(uint32_t id, bool extended) const {
    std::array<BitHeat, 64> cells{};
    const Counts* counts = m_ids.Find(id, extended);
    if (!counts) return cells;
    for (size_t bit = 0; bit < 64; ++bit) {
        cells[bit].changes = counts->changes[bit];
        // A bit that no frame carried keeps onesShare 0 instead of dividing by zero.
        if (counts->carried[bit])
            cells[bit].onesShare = static_cast<double>(counts->ones[bit]) / static_cast<double>(counts->carried[bit]);
    }
    return cells;
}

uint64_t BitHeatMap::Frames(uint32_t id, bool extended) const {
    const Counts* counts = m_ids.Find(id, extended);
    return counts ? counts->frames : 0;
}

}  // namespace tovrin
