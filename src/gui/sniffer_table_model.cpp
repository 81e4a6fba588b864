// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sniffer_table_model.h"

#include <algorithm>

#include "app/sniffer_cells.h"
#include "app/sniffer_texts.h"
#include "gui/qt_text.h"

namespace tovrin::gui {

SnifferTableModel::SnifferTableModel(const SnifferState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state) {}

void SnifferTableModel::Refresh(int64_t nowMicros, SnifferOrder order) {
    // The rows are fetched before anything changes. m_now keeps their time so that GridOf later
    // asks the state for bits at the same moment.
    std::vector<SnifferRow> rows = m_state.Rows(nowMicros, order);
    m_now = nowMicros;
    // Only the identifiers are compared, in order. With four iterators, lists of different length
    // also count as different.
    const bool sameIds =
        std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                   [](const SnifferRow& a, const SnifferRow& b) { return a.id == b.id && a.extended == b.extended; });
    // When identifiers appear, vanish or move, the model is reset. A reset drops the views'
    // indexes, which is why SnifferView restores the current row by identifier afterwards.
    if (!sameIds) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // With the same identifiers in the same order, only values changed. One dataChanged over the
    // whole table keeps the selection and scroll position.
    m_rows = std::move(rows);
    // The view paints only the rows in sight: the others cost nothing.
    if (!m_rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void SnifferTableModel::SetEnglish(bool english) {
    m_english = english;
    // This makes the header repaint its headings in the new language.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

const SnifferRow* SnifferTableModel::RowAt(int row) const {
    // Any out-of-range row gives null, including -1 from an invalid index. Callers can therefore
    // pass currentIndex().row() unchecked.
    return row >= 0 && row < rowCount() ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

int SnifferTableModel::RowOf(uint32_t id, bool extended) const {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const SnifferRow& row) { return row.id == id && row.extended == extended; });
    // The row is the found element's offset from the start, or -1 when no row matches.
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

std::array<SnifferBit, 64> SnifferTableModel::GridOf(int row) const {
    const SnifferRow* shown = RowAt(row);
    // With no such row, every bit is default-constructed.
    return shown ? m_state.Grid(shown->id, shown->extended, m_now) : std::array<SnifferBit, 64>{};
}

void SnifferTableModel::ToggleGrid(int row) {
    const SnifferRow* shown = RowAt(row);
    if (!shown) return;
    // The key is (extended, id), matching m_gridIds. Grids thus follow the identifier, not the row
    // number, and survive reordering.
    const std::pair key(shown->extended, shown->id);
    // erase returns 0 when the key is absent; the key is then inserted, so each call flips the
    // state.
    if (!m_gridIds.erase(key)) m_gridIds.insert(key);
    // Only the data cell is refreshed here; the row's height is set by SnifferView::FitGridRows.
    emit dataChanged(index(row, DataColumn), index(row, DataColumn));
}

bool SnifferTableModel::GridShown(int row) const {
    const SnifferRow* shown = RowAt(row);
    return shown && m_gridIds.count({shown->extended, shown->id}) > 0;
}

int SnifferTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no child rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SnifferTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SnifferTableModel::data(const QModelIndex& index, int role) const {
    const SnifferRow* row = RowAt(index.row());
    if (!row) return {};
    // The changed-bits role answers only on the data column, before alignment or display are
    // considered.
    if (role == ChangedBitsRole && index.column() == DataColumn) return QVariant::fromValue(row->changedBits);
    if (role == Qt::TextAlignmentRole)
        return index.column() >= CountColumn ? int(Qt::AlignRight | Qt::AlignVCenter)
                                             : int(Qt::AlignLeft | Qt::AlignTop);
    // Roles other than those above yield an empty QVariant.
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case IdColumn:
            return FromUtf8(SnifferIdText(row->id, row->extended));
        case LengthColumn:
            return static_cast<int>(row->length);
        case DataColumn:
            return FromUtf8(SnifferDataText(*row));
        case CountColumn:
            return QString::number(row->count);
        case RateColumn:
            return FromUtf8(SnifferRateText(row->rateHz));
        case CycleColumn:
            return FromUtf8(SnifferCycleText(row->cycleMs));
        default:
            return {};
    }
}

QVariant SnifferTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The headings are fetched on each call. A vertical orientation, another role or an
    // out-of-range section gives an empty value.
    const auto headings = SnifferTableHeadings();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(headings.size()))
        return {};
    const WorkspaceText& heading = headings[static_cast<size_t>(section)];
    return QString::fromUtf8(m_english ? heading.english : heading.chinese);
}

}  // namespace tovrin::gui
