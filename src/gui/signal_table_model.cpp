// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_table_model.h"

#include <QBrush>

#include "gui/qt_text.h"
#include "gui/signals_pick.h"

namespace tovrin::gui {

// The timer starts at once, so Refresh runs every 250 ms for the model's whole life.
SignalTableModel::SignalTableModel(const SignalWatch& watch, std::function<int64_t()> nowMicros, QObject* parent)
    : QAbstractTableModel(parent), m_watch(watch), m_nowMicros(std::move(nowMicros)) {
    connect(&m_refresh, &QTimer::timeout, this, &SignalTableModel::Refresh);
    m_refresh.start(REFRESH_INTERVAL_MS);
}

void SignalTableModel::SetEnglish(bool english) {
    m_english = english;
    // The headings are announced as changed so that views fetch them again in the new language.
    emit headerDataChanged(Qt::Horizontal, 0, SIGNAL_COLUMN_COUNT - 1);
    Refresh();
}

// Takes one time for the whole refresh. Rows the watch gained since the last call are announced as
// inserted; for example, 5 rows against 3 known inserts rows 3 and 4. Only growth is handled here;
// clearing goes through Reset. Then every known cell is marked changed, which repaints values and
// ages.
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
    // The count is read between begin and end, so views see only the watch's size after the reset.
    m_knownRows = static_cast<int>(m_watch.Rows().size());
    endResetModel();
}

// at() throws for a row outside the watch.
const WatchedSignal& SignalTableModel::Row(int row) const { return m_watch.Rows().at(static_cast<size_t>(row)); }

// A flat table: a valid parent has no rows.
int SignalTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_knownRows; }

int SignalTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SIGNAL_COLUMN_COUNT;
}

Qt::ItemFlags SignalTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QString SignalTableModel::Text(const WatchedSignal& row, SignalColumn column) const {
    // A count of zero means no frame has been taken yet, so the value, raw value and age stay
    // empty.
    const bool seen = row.count > 0;
    switch (column) {
        case SignalColumn::Message:
            return FromUtf8(row.message->name);
        case SignalColumn::Signal:
            return FromUtf8(row.value.signal->name);
        case SignalColumn::Value:
            return seen ? FromUtf8(ValueText(row.value)) : QString();
        case SignalColumn::Unit:
            return FromUtf8(row.value.signal->unit);
        case SignalColumn::Raw:
            return seen ? FromUtf8(RawText(row.value)) : QString();
        case SignalColumn::Count:
            return QString::number(row.count);
        case SignalColumn::Since: {
            if (!seen) return {};
            const QString since = FromUtf8(SinceText(row, m_now));
            // The late mark is appended after the age, in the chosen language.
            return IsLate(row, m_now) ? since + QLatin1Char(' ') + SignalsPick(m_english, SignalsText::LateMark)
                                      : since;
        }
        case SignalColumn::Identifier:
            return FromUtf8(IdentifierText(*row.message));
    }
    return {};
}

QVariant SignalTableModel::data(const QModelIndex& index, int role) const {
    // Rows the watch holds but Refresh has not yet announced are not shown.
    if (!index.isValid() || index.row() >= m_knownRows) return {};
    const WatchedSignal& row = Row(index.row());
    const auto column = static_cast<SignalColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return Text(row, column);
        case Qt::ForegroundRole:
            return IsLate(row, m_now) ? QVariant(QBrush(Qt::red)) : QVariant();
        case Qt::TextAlignmentRole:
            // This depends on the enum's order. Value, Raw, Count and Since are right-aligned;
            // Message, Signal, Unit and Identifier keep the default.
            return column >= SignalColumn::Value && column != SignalColumn::Unit && column != SignalColumn::Identifier
                       ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant();
        case Qt::ToolTipRole:
            return ToolTip(row, column);
        default:
            return {};
    }
}

// The signal's comment; the identifier's frame format, which its digits do not show.
QVariant SignalTableModel::ToolTip(const WatchedSignal& row, SignalColumn column) const {
    // The identifier's tip tells whether its frame is extended or standard.
    if (column == SignalColumn::Identifier)
        return SignalsPick(m_english, row.message->extended ? SignalsText::ExtendedFrame : SignalsText::StandardFrame);
    if (column == SignalColumn::Signal && !row.value.signal->comment.empty())
        return FromUtf8(row.value.signal->comment);
    return {};
}

QVariant SignalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headings within the eight columns are given; anything else is an
    // empty variant.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= SIGNAL_COLUMN_COUNT)
        return {};
    const SignalsHeading& heading = SignalsTableHeadings()[static_cast<size_t>(section)];
    return QString::fromUtf8(m_english ? heading.english : heading.chinese);
}

SignalFilterModel::SignalFilterModel(SignalTableModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    setSourceModel(&source);
}

void SignalFilterModel::SetFilter(const QString& text) {
    // Trimmed before it is stored, so surrounding spaces never change which rows match.
    m_filter = ToUtf8(text.trimmed());
    invalidateRowsFilter();
}

void SignalFilterModel::ShowUnseen(bool shown) {
    m_unseenShown = shown;
    invalidateRowsFilter();
}

bool SignalFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const WatchedSignal& row = m_source.Row(sourceRow);
    // A row must be seen, unless unseen rows are shown, and it must also match the filter text.
    return (m_unseenShown || row.count > 0) && MatchesFilter(row, m_filter);
}

}  // namespace tovrin::gui
