// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/id_slots.h"

namespace tovrin {

IdSlots::Slot IdSlots::SlotOf(uint32_t id, bool extended) {
    if (!extended) {
        // The low 11 bits index the table; each entry holds its slot plus one, so the vector's
        // zero fill means unseen.
        uint32_t& entry = m_standard[id & 0x7FF];
        if (entry) return {entry - 1, false};
        entry = ++m_count;
        return {entry - 1, true};
    }
    // try_emplace stores m_count only for a new identifier, so standard and extended identifiers
    // share one numbering.
    const auto [at, inserted] = m_extended.try_emplace(id, m_count);
    if (inserted) ++m_count;
    return {at->second, inserted};
}

}  // namespace tovrin
