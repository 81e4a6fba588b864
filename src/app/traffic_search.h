// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "app/row_query.h"
#include "app/shown_rows.h"

namespace tovrin {

// The shown rows a search matches, and the way from one match to the next. The
// matches are counted anew whenever the rows change, each time from a fresh copy of
// the query so that dt is measured over the shown rows in order.
class TrafficSearch {
public:
    void Recount(RowQuery query, const TrafficList& list, const ShownRows& shown);
    void Clear() { m_matches.clear(); }

    int Count() const { return static_cast<int>(m_matches.size()); }
    // The first match after (before) the shown row, round past the end (the start);
    // -1 without a match. From -1, Next gives the first match.
    int Next(int shownRow) const;
    int Previous(int shownRow) const;
    // 1 for the first match, 0 for a row that is no match.
    int Ordinal(int shownRow) const;

private:
    std::vector<int> m_matches;  // shown rows, in order
};

}  // namespace tovrin
