// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/selector_restore.h"

#include "app/control_model.h"

namespace tovrin {

int FindBySelectorRule(const std::vector<std::string>& entries, const std::string& stored) {
    if (stored.empty() || entries.empty()) return -1;
    const size_t n = entries.size();
    for (size_t k = 0; k < n; ++k) {
        // k runs from 0 to n-1, so i visits 1, 2, …, n-1 and then 0. With entries {"A", "AB"}, the
        // stored text "A" finds 1, not 0.
        const size_t i = (k + 1) % n;
        if (StartsWithNoCase(entries[i], stored)) return static_cast<int>(i);
    }
    return -1;
}

int FindStoredSelection(LanguageEntries entriesOf, bool english, const std::string& stored) {
    if (const int found = FindBySelectorRule(entriesOf(english), stored); found >= 0) return found;
    // The index found among the other language's entries is returned unchanged and serves as the
    // position in the shown language.
    return FindBySelectorRule(entriesOf(!english), stored);
}

}  // namespace tovrin
