// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "signals/dbc_set.h"

namespace tovrin {

// The DBC files a filter of the window names messages from, read into a set of its
// own: a compiled filter points into its set, which so stays while the filter does,
// whatever the Signals view loads or closes meanwhile.
class FilterDbc {
public:
    // True when the files differ from those read last: they are read anew, and filters
    // compiled against the set before must be compiled again.
    bool Follow(const std::vector<std::string>& files);
    // Nothing while no file gives a message.
    const DbcSet* Set() const { return m_set && !m_set->Empty() ? m_set.get() : nullptr; }

private:
    std::vector<std::string> m_files;
    std::unique_ptr<DbcSet> m_set;
};

}  // namespace tovrin
