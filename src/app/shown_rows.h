// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "analysis/filter_program.h"
#include "records/traffic_list.h"

namespace tovrin {

// The rows of the traffic list a filter lets through, as list positions in list order.
// The list itself is never touched: numbering, Total, automatic saving and exports of
// every row go on as before. Rows are tested as they arrive, so dt in the filter is
// the time since the row before it of the same identifier.
class ShownRows {
public:
    explicit ShownRows(const TrafficList& list) : m_list(list) {}

    // Without a program every row is shown. Rows are tested anew up to knownRows.
    void SetProgram(std::optional<FilterProgram> program, int knownRows);
    void Rebuild(int knownRows);
    bool Filtering() const { return m_prototype.has_value(); }

    int size() const { return static_cast<int>(m_rows.size()); }
    int ListRow(int shownRow) const { return m_rows.at(static_cast<size_t>(shownRow)); }
    const std::vector<int>& ListRows() const { return m_rows; }
    // The shown row of a list row, or -1 while it is hidden.
    int ShownRowOf(int listRow) const;
    // Where a list row stands, or would stand, among the shown rows.
    int PlaceOf(int listRow) const;

    // Tests the rows first..last as they are now, in order.
    std::vector<int> Passing(int first, int last);
    // Rows new at the end of the list, as Passing gave them.
    void Append(std::span<const int> listRows);
    // Whether rows first..last, replaced in place, are shown as `passing` says already.
    bool ShownAlready(int first, int last, std::span<const int> passing) const;
    // Shows rows first..last as `passing` says.
    void Replace(int first, int last, std::span<const int> passing);

private:
    const TrafficList& m_list;
    std::optional<FilterProgram> m_prototype;  // as compiled: each rebuild starts dt afresh from it
    std::optional<FilterProgram> m_program;
    std::vector<int> m_rows;
};

}  // namespace tovrin
