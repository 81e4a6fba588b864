// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/value_table.h"

#include <algorithm>

namespace tovrin {
namespace {

bool RawBefore(const ValueTable::Entry& a, const ValueTable::Entry& b) { return a.first < b.first; }

}  // namespace

ValueTable::ValueTable(std::vector<Entry> entries) : m_entries(std::move(entries)) {
    // The stable sort keeps equal keys in input order; after reversing, the latest of each run
    // comes first and std::unique keeps it. Example: (1,A),(0,P),(1,B) sorts to (0,P),(1,A),(1,B),
    // reverses to (1,B),(1,A),(0,P), dedups to (1,B),(0,P) and reverses back to (0,P),(1,B).
    std::stable_sort(m_entries.begin(), m_entries.end(), RawBefore);
    // Keep the last of equal keys: walk backwards so the survivor is the later entry.
    std::reverse(m_entries.begin(), m_entries.end());
    const auto end = std::unique(m_entries.begin(), m_entries.end(),
                                 [](const Entry& a, const Entry& b) { return a.first == b.first; });
    m_entries.erase(end, m_entries.end());
    std::reverse(m_entries.begin(), m_entries.end());
}

const std::string* ValueTable::Find(int64_t raw) const {
    // Binary search, relying on the sorted, duplicate-free order the constructor sets up.
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), raw,
                                     [](const Entry& entry, int64_t key) { return entry.first < key; });
    return at != m_entries.end() && at->first == raw ? &at->second : nullptr;
}

const int64_t* ValueTable::FindRaw(std::string_view text) const {
    // Linear scan; if several raw values share a text, the smallest raw value is returned.
    for (const auto& [raw, entryText] : m_entries) {
        if (entryText == text) return &raw;
    }
    return nullptr;
}

}  // namespace tovrin
