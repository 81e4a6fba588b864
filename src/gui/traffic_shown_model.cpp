// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_shown_model.h"

namespace tovrin::gui {

// Presents only the rows passing the filter, as rows of its own, mapping each one to a row of the
// source model.
TrafficShownModel::TrafficShownModel(TrafficTableModel& rows, const TrafficList& list, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_shown(list) {
    // The shown rows start from the rows the source already has, before any change signal arrives.
    m_shown.Rebuild(m_rows.rowCount());
    // Source insertions become appended shown rows, since new rows only pass or fail the filter.
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { TakeNewRows(first, last); });
    connect(&m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                TakeReplacedRows(topLeft.row(), bottomRight.row());
            });
    // The reset is wrapped around the rebuild, so views never see shown rows out of step with the
    // source.
    connect(&m_rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_shown.Rebuild(m_rows.rowCount());
        endResetModel();
    });
    // Headers come straight from the source, so their changes are only passed on.
    connect(&m_rows, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void TrafficShownModel::SetFilter(std::optional<FilterProgram> program) {
    // A new program can bring in or drop any row, so the whole model is reset rather than diffed.
    beginResetModel();
    m_shown.SetProgram(std::move(program), m_rows.rowCount());
    endResetModel();
}

void TrafficShownModel::TakeNewRows(int first, int last) {
    // Only the new rows that pass are appended; when none pass, views hear nothing.
    const std::vector<int> passing = m_shown.Passing(first, last);
    if (passing.empty()) return;
    const int end = m_shown.size();
    // With 40 shown rows and 3 new passing ones, rows 40 to 42 are announced.
    beginInsertRows({}, end, end + static_cast<int>(passing.size()) - 1);
    m_shown.Append(passing);
    endInsertRows();
}

// Under a full list every new frame overwrites a row: those that come into view or
// leave it are announced in one layout change, which costs the view one pass however
// many they are; the selection follows its rows.
void TrafficShownModel::TakeReplacedRows(int first, int last) {
    const std::vector<int> passing = m_shown.Passing(first, last);
    // When overwriting brings no row into view or out of it, only the data changes and the layout
    // step is skipped.
    if (!m_shown.ShownAlready(first, last, passing)) {
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        std::vector<int> listRows;
        // Each persistent index is noted by its list row before the replace, since shown positions
        // move with it.
        for (const QModelIndex& index : before) listRows.push_back(m_shown.ListRow(index.row()));
        m_shown.Replace(first, last, passing);
        QModelIndexList after;
        for (int i = 0; i < before.size(); ++i) {
            const int shownRow = m_shown.ShownRowOf(listRows[static_cast<size_t>(i)]);
            // An index whose row has left the view becomes invalid, so the selection drops it.
            after << (shownRow < 0 ? QModelIndex() : index(shownRow, before[i].column()));
        }
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
    // For list rows 10 to 14, top is PlaceOf(10) and bottom is PlaceOf(15) minus one; when none of
    // them is shown top exceeds bottom and no change is sent.
    const int top = m_shown.PlaceOf(first), bottom = m_shown.PlaceOf(last + 1) - 1;
    if (top <= bottom) emit dataChanged(index(top, 0), index(bottom, columnCount() - 1), {Qt::DisplayRole});
}

// A flat table: only the invisible root has rows.
int TrafficShownModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown.size(); }

int TrafficShownModel::columnCount(const QModelIndex& parent) const { return m_rows.columnCount(parent); }

QVariant TrafficShownModel::data(const QModelIndex& index, int role) const {
    // Rows beyond the shown count give an empty value instead of reaching the source.
    if (!index.isValid() || index.row() >= m_shown.size()) return {};
    // The shown row is mapped to its list row, and the source answers for it.
    return m_rows.data(m_rows.index(m_shown.ListRow(index.row()), index.column()), role);
}

QVariant TrafficShownModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return m_rows.headerData(section, orientation, role);
}

}  // namespace tovrin::gui
