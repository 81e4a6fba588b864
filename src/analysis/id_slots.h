// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tovrin {

// Dense numbers 0, 1, 2 … for the identifiers a stream brings, in order of first
// sight, so that per-identifier state lives in a plain vector. A standard identifier
// is found by indexing, an extended one by hashing.
class IdSlots {
public:
    struct Slot {
        uint32_t index;
        bool isNew;
    };
    Slot SlotOf(uint32_t id, bool extended);
    size_t Size() const { return m_count; }

private:
    std::vector<uint32_t> m_standard = std::vector<uint32_t>(0x800);  // index + 1; 0: not seen
    std::unordered_map<uint32_t, uint32_t> m_extended;
    uint32_t m_count = 0;
};

}  // namespace tovrin
