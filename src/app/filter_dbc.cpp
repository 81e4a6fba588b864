// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filter_dbc.h"

namespace tovrin {

bool FilterDbc::Follow(const std::vector<std::string>& files) {
    // With the same files in the same order and a set already read, nothing is reloaded, so
    // filters pointing into it stay valid.
    if (m_set && files == m_files) return false;
    m_files = files;
    auto set = std::make_unique<DbcSet>();
    for (const std::string& path : files) set->Load(path);
    m_set = std::move(set);
    return true;
}

}  // namespace tovrin
