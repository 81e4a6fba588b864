// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>

#include "analysis/id_table.h"
#include "frame/frame_event.h"

namespace tovrin {

// One bit of an identifier over the frames seen: how often it changed from one frame
// to the next, and how often it was set.
struct BitHeat {
    uint64_t changes = 0;
    double onesShare = 0;  // of the frames that carried it
};

// Per identifier and bit, what the heat map colours: changes and share of ones.
class BitHeatMap {
public:
    void Take(const FrameEvent& event);
    // Bit p % 8 of byte p / 8 at index p; all zero for an identifier not seen.
    std::array<BitHeat, 64> Cells(uint32_t id, bool extended) const;
    uint64_t Frames(uint32_t id, bool extended) const;
    void Clear() { m_ids.Clear(); }

private:
    struct Counts {
        uint64_t frames = 0;
        uint64_t last = 0;
        std::array<uint64_t, 64> changes{};
        std::array<uint64_t, 64> ones{};
        std::array<uint64_t, 64> carried{};  // frames long enough to hold the bit
    };
    IdTable<Counts> m_ids;
};

}  // namespace tovrin
