// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/traffic_search.h"

#include <algorithm>

namespace tovrin {

// Matches are kept as shown-row indices, not list rows, and the ascending loop leaves them sorted.
// Next, Previous and Ordinal binary-search them and rely on that order.
void TrafficSearch::Recount(RowQuery query, const TrafficList& list, const ShownRows& shown) {
    m_matches.clear();
    for (int row = 0; row < shown.size(); ++row)
        if (query.Matches(list.row(shown.ListRow(row)))) m_matches.push_back(row);
}

// upper_bound finds the first match strictly after shownRow; if there is none, the search wraps to
// the first match. With matches {2,5,9}: Next(5) is 9, Next(9) is 2, and Next(-1) is 2.
int TrafficSearch::Next(int shownRow) const {
    if (m_matches.empty()) return -1;
    const auto after = std::ranges::upper_bound(m_matches, shownRow);
    return after == m_matches.end() ? m_matches.front() : *after;
}

// lower_bound finds the first match at or after shownRow, so the one before it is the last match
// strictly before. With {2,5,9}: Previous(5) is 2, and Previous(2) wraps to 9.
int TrafficSearch::Previous(int shownRow) const {
    if (m_matches.empty()) return -1;
    const auto at = std::ranges::lower_bound(m_matches, shownRow);
    return at == m_matches.begin() ? m_matches.back() : *(at - 1);
}

// With {2,5,9}, Ordinal(5) is 2 and Ordinal(4) is 0. An empty list also gives 0.
int TrafficSearch::Ordinal(int shownRow) const {
    const auto at = std::ranges::lower_bound(m_matches, shownRow);
    return at != m_matches.end() && *at == shownRow ? static_cast<int>(at - m_matches.begin()) + 1 : 0;
}

}  // namespace tovrin
