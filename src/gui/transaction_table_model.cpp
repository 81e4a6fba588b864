// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/transaction_table_model.h"

#include <QBrush>

#include "app/transaction_columns.h"
#include "app/transaction_texts.h"
#include "gui/language_pick.h"
#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

// These are the positions of the columns ColumnText fills. BYTES is the last one, and repaints and
// header updates run up to it.
enum Column { TIME, PROTOCOL, ROUTE, SERVICE, SUMMARY, BYTES };

std::string ColumnText(const Transaction& line, int column) {
    switch (column) {
        case TIME:
            return TransactionTime(line);
        case PROTOCOL:
            return TransactionProtocol(line);
        case ROUTE:
            return TransactionRoute(line);
        case SERVICE:
            return TransactionService(line);
        case SUMMARY:
            return TransactionSummary(line);
        case BYTES:
            return TransactionBytes(line);
        default:
            // A column outside the enum shows empty text.
            return {};
    }
}

// A line is drawn in dark red when its message is not whole, or when it has an answer that is not
// whole. A missing answer alone does not count as broken.
bool Broken(const Transaction& line) { return !line.message.Whole() || (line.answer && !line.answer->Whole()); }

}  // namespace

TransactionTableModel::TransactionTableModel(TransactionLog& log, QObject* parent)
    : QAbstractTableModel(parent), m_log(log) {}

void TransactionTableModel::Drain(int64_t nowMicros) {
    const TransactionLog::Change change = m_log.Drain(nowMicros);
    // The log's count is already the new one, so the count from before is rebuilt from it.
    // Example: 10 shown now, 3 added and 2 removed gives before = 9.
    const int before = static_cast<int>(m_log.ShownCount() - change.added + change.removed);
    if (change.removed) {
        // The log has let the rows go already: the view only hears it.
        beginRemoveRows({}, 0, static_cast<int>(change.removed) - 1);
        endRemoveRows();
    }
    if (change.added) {
        // New rows go at the end, after what remains. In the example first = 9 - 2 = 7, and rows 7
        // to 9 are inserted.
        const int first = before - static_cast<int>(change.removed);
        beginInsertRows({}, first, first + static_cast<int>(change.added) - 1);
        endInsertRows();
    }
    // An answer that came later changes the whole line, so every column of that row is repainted.
    for (const size_t row : change.answered)
        emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), BYTES));
}

void TransactionTableModel::SetFilter(const QString& filter) {
    // A new filter changes which lines are shown throughout, so the view is reset rather than told
    // row by row.
    beginResetModel();
    m_log.SetFilter(ToUtf8(filter));
    endResetModel();
}

void TransactionTableModel::Clear() {
    beginResetModel();
    m_log.Clear();
    endResetModel();
}

void TransactionTableModel::SetEnglish(bool english) {
    m_english = english;
    emit headerDataChanged(Qt::Horizontal, 0, BYTES);
}

int TransactionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_log.ShownCount());
}

int TransactionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(TransactionHeadings().size());
}

QVariant TransactionTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<size_t>(index.row()) >= m_log.ShownCount()) return {};
    const Transaction& line = m_log.Shown(static_cast<size_t>(index.row()));
    if (role == Qt::DisplayRole) return FromUtf8(ColumnText(line, index.column()));
    // The summary's full text is the tooltip, for when the column is too narrow to show it.
    if (role == Qt::ToolTipRole && index.column() == SUMMARY) return FromUtf8(TransactionSummary(line));
    if (role == Qt::ForegroundRole && Broken(line)) return QBrush(Qt::darkRed);
    return {};
}

QVariant TransactionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || static_cast<size_t>(section) >= TransactionHeadings().size()) return {};
    const TransactionHeading& heading = TransactionHeadings()[static_cast<size_t>(section)];
    // The heading text is in the current language; SetEnglish announces the change to the view.
    return Pick(m_english, heading.chinese, heading.english);
}

}  // namespace tovrin::gui
