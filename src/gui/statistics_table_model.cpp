// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/statistics_table_model.h"

#include <algorithm>

#include "app/statistics_columns.h"
#include "app/statistics_texts.h"
#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

// Both lists must hold the same identifiers in the same order; lists of different length count as
// different.
bool SameIdentifiers(const std::vector<IdSummary>& a, const std::vector<IdSummary>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const IdSummary& x, const IdSummary& y) { return x.id == y.id && x.extended == y.extended; });
}

}  // namespace

void StatisticsTableModel::Show(std::vector<IdSummary> rows) {
    // When identifiers change, the model resets; StatisticsView ties the reset to resizing its
    // columns to their contents.
    if (!SameIdentifiers(m_rows, rows)) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // With the same identifiers, values are replaced in place. One dataChanged over every cell
    // keeps the selection.
    m_rows = std::move(rows);
    // With no rows, index(-1, ...) would be invalid, so no signal is sent.
    if (!m_rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void StatisticsTableModel::SetEnglish(bool english) {
    m_english = english;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int StatisticsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StatisticsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : STATISTICS_COLUMNS;
}

QVariant StatisticsTableModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes and rows past the end yield nothing.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const IdSummary& row = m_rows[static_cast<size_t>(index.row())];
    // The column number is cast straight to StatisticsColumn, so the model's columns follow that
    // enum's order.
    const auto column = static_cast<StatisticsColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return FromUtf8(StatisticsCell(row, column));
        case SORT_ROLE:
            // The last-data column sorts by its shown text; every other column sorts by the key
            // from StatisticsSortKey.
            if (column == StatisticsColumn::LastData) return FromUtf8(StatisticsCell(row, column));
            return StatisticsSortKey(row, column);
        case Qt::TextAlignmentRole:
            // The identifier and last-data columns are left-aligned; every numeric column is
            // right-aligned.
            if (column == StatisticsColumn::Identifier || column == StatisticsColumn::LastData)
                return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant StatisticsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= STATISTICS_COLUMNS)
        return {};
    // For picks the heading in the current language; it is copied into a std::string for FromUtf8.
    return FromUtf8(std::string(StatisticsHeadings()[static_cast<size_t>(section)].For(m_english)));
}

}  // namespace tovrin::gui
