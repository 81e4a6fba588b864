// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tovrin {

// State kept per identifier, standard and extended apart, in a plain vector in order of
// first sight.
template <typename State>
class IdTable {
public:
    struct Entry {
        uint32_t id;
        bool extended;
        State state;
    };

    // The identifier's state, made on first sight.
    State& At(uint32_t id, bool extended) {
        const auto [at, added] = m_index.try_emplace(Key(id, extended), m_entries.size());
        if (added) m_entries.push_back({id, extended, State{}});
        return m_entries[at->second].state;
    }
    const State* Find(uint32_t id, bool extended) const {
        const auto at = m_index.find(Key(id, extended));
        return at == m_index.end() ? nullptr : &m_entries[at->second].state;
    }
    State* Find(uint32_t id, bool extended) {
        return const_cast<State*>(static_cast<const IdTable&>(*this).Find(id, extended));
    }
    std::vector<Entry>& Entries() { return m_entries; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    void Clear() {
        m_index.clear();
        m_entries.clear();
    }

private:
    static uint64_t Key(uint32_t id, bool extended) { return uint64_t{extended} << 32 | id; }

    std::unordered_map<uint64_t, size_t> m_index;
    std::vector<Entry> m_entries;
};

}  // namespace tovrin
