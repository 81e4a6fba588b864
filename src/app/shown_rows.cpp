// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shown_rows.h"

#include <algorithm>
#include <numeric>

#include "records/logged_record.h"

namespace tovrin {

void ShownRows::SetProgram(std::optional<FilterProgram> program, int knownRows) {
    m_prototype = std::move(program);
    Rebuild(knownRows);
}

void ShownRows::Rebuild(int knownRows) {
    m_program = m_prototype;
    m_rows.clear();
    if (!m_program) {
        // Without a program, every row up to knownRows is shown: a knownRows of 3 gives {0, 1, 2}.
        m_rows.resize(static_cast<size_t>(knownRows));
        std::iota(m_rows.begin(), m_rows.end(), 0);
        return;
    }
    // A knownRows of 0 makes Passing(0, -1), whose loop never runs, so nothing is shown.
    m_rows = Passing(0, knownRows - 1);
}

int ShownRows::PlaceOf(int listRow) const {
    // lower_bound relies on m_rows staying ascending, so Append must only receive rows after the
    // last one shown.
    return static_cast<int>(std::ranges::lower_bound(m_rows, listRow) - m_rows.begin());
}

int ShownRows::ShownRowOf(int listRow) const {
    const int place = PlaceOf(listRow);
    // With shown rows {2, 5, 9}, list row 5 is at place 1. List row 6 also gets place 2, but 9
    // stands there, so the result is -1.
    return place < size() && m_rows[static_cast<size_t>(place)] == listRow ? place : -1;
}

std::vector<int> ShownRows::Passing(int first, int last) {
    std::vector<int> passing;
    for (int row = first; row <= last; ++row)
        if (!m_program || m_program->Matches(FrameEventOf(m_list.row(row)))) passing.push_back(row);
    return passing;
}

void ShownRows::Append(std::span<const int> listRows) { m_rows.insert(m_rows.end(), listRows.begin(), listRows.end()); }

bool ShownRows::ShownAlready(int first, int last, std::span<const int> passing) const {
    // The shown rows inside first..last are those from PlaceOf(first) up to PlaceOf(last + 1).
    // They are compared element by element with passing.
    return std::ranges::equal(m_rows.begin() + PlaceOf(first), m_rows.begin() + PlaceOf(last + 1), passing.begin(),
                              passing.end());
}

void ShownRows::Replace(int first, int last, std::span<const int> passing) {
    // erase returns the position where the removed run began, and passing goes in there. It must
    // be ascending and within first..last to keep m_rows sorted.
    const auto from = m_rows.erase(m_rows.begin() + PlaceOf(first), m_rows.begin() + PlaceOf(last + 1));
    m_rows.insert(from, passing.begin(), passing.end());
}

}  // namespace tovrin
