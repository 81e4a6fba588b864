// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovrin {

// Texts for a signal's raw values ("0 Park 1 Reverse"). Keys are the raw bits read as a
// signed 64-bit number, so negative and full 64-bit unsigned values both fit.
class ValueTable {
public:
    using Entry = std::pair<int64_t, std::string>;

    ValueTable() = default;
    // Entries in any order; of two texts for one raw value the later one holds.
    explicit ValueTable(std::vector<Entry> entries);

    const std::string* Find(int64_t raw) const;
    const int64_t* FindRaw(std::string_view text) const;
    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }  // by raw value

private:
    std::vector<Entry> m_entries;  // sorted by raw value, one entry each
};

}  // namespace tovrin
