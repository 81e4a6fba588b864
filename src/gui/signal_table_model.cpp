// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_table_model.h"

#include <QBrush>

#include "gui/qt_text.h"

namespace tovrin::gui {

SignalTableModel::SignalTableModel(const SignalWatch& watch, std::function<int64_t()> nowMicros, QObject* parent)
    : QAbstractTableModel(parent), m_watch(watch), m_nowMicros(std::move(nowMicros)) {
    connect(&m_refresh, &QTimer::timeout, this, &SignalTableModel::Refresh);
    m_refresh.start(REFRESH_INTERVAL_MS);
}

void SignalTableModel::SetHeadings(const QStringList& headings, const QString& lateMark) {
    m_headings = headings;
    m_lateMark = lateMark;
    emit headerDataChanged(Qt::Horizontal, 0, SIGNAL_COLUMN_COUNT - 1);
    Refresh();
}

void SignalTableModel::Refresh() {
    m_now = m_nowMicros();
    const int rows = static_cast<int>(m_watch.Rows().size());
    if (rows > m_knownRows) {
        beginInsertRows({}, m_knownRows, rows - 1);
        m_knownRows = rows;
        endInsertRows();
    }
    if (m_knownRows > 0) emit dataChanged(index(0, 0), index(m_knownRows - 1, SIGNAL_COLUMN_COUNT - 1));
}

void SignalTableModel::Reset() {
    beginResetModel();
    m_knownRows = static_cast<int>(m_watch.Rows().size());
    endResetModel();
}

const WatchedSignal& SignalTableModel::Row(int row) const { return m_watch.Rows().at(static_cast<size_t>(row)); }

int SignalTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_knownRows; }

int SignalTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SIGNAL_COLUMN_COUNT;
}

Qt::ItemFlags SignalTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QString SignalTableModel::Text(const WatchedSignal& row, SignalColumn column) const {
    switch (column) {
        case SignalColumn::Message:
            return FromUtf8(row.message->name);
        case SignalColumn::Signal:
            return FromUtf8(row.value.signal->name);
        case SignalColumn::Value:
            return FromUtf8(ValueText(row.value));
        case SignalColumn::Unit:
            return FromUtf8(row.value.signal->unit);
        case SignalColumn::Raw:
            return FromUtf8(RawText(row.value));
        case SignalColumn::Count:
            return QString::number(row.count);
        case SignalColumn::Since: {
            const QString since = FromUtf8(SinceText(row, m_now));
            return IsLate(row, m_now) ? since + QLatin1Char(' ') + m_lateMark : since;
        }
    }
    return {};
}

QVariant SignalTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_knownRows) return {};
    const WatchedSignal& row = Row(index.row());
    const auto column = static_cast<SignalColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return Text(row, column);
        case Qt::ForegroundRole:
            return IsLate(row, m_now) ? QVariant(QBrush(Qt::red)) : QVariant();
        case Qt::TextAlignmentRole:
            return column >= SignalColumn::Value && column != SignalColumn::Unit
                       ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant();
        case Qt::ToolTipRole:
            return column == SignalColumn::Signal && !row.value.signal->comment.empty()
                       ? QVariant(FromUtf8(row.value.signal->comment))
                       : QVariant();
        default:
            return {};
    }
}

QVariant SignalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size())
        return {};
    return m_headings[section];
}

SignalFilterModel::SignalFilterModel(SignalTableModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    setSourceModel(&source);
}

void SignalFilterModel::SetFilter(const QString& text) {
    m_filter = ToUtf8(text.trimmed());
    invalidateRowsFilter();
}

bool SignalFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return MatchesFilter(m_source.Row(sourceRow), m_filter);
}

}  // namespace tovrin::gui
