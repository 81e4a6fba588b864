// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_table_model.h"

#include <algorithm>

#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

// The columns past TRAFFIC_COLUMN_COUNT hold statistics, and data() tells the two kinds apart by
// that count.
constexpr int COLUMN_COUNT = TRAFFIC_COLUMN_COUNT + STATISTICS_COLUMN_COUNT;

}  // namespace

TrafficTableModel::TrafficTableModel(TrafficList& list, QObject* parent) : QAbstractTableModel(parent), m_list(list) {
    // The rows already in the list become the model's size at once; only rows added later are
    // announced through a flush.
    m_knownRows = m_list.size();
    // The timer is single shot, and MarkDirty starts it only when it is idle. So the first change
    // after a flush sets the next flush FLUSH_INTERVAL_MS later, and later changes do not push it
    // back.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(FLUSH_INTERVAL_MS);
    connect(&m_flushTimer, &QTimer::timeout, this, &TrafficTableModel::Flush);
    m_list.SetObserver(this);
}

// Unhooks the model so the list does not call into it once it is gone.
TrafficTableModel::~TrafficTableModel() { m_list.SetObserver(nullptr); }

void TrafficTableModel::SetHeadings(const QStringList& headings) {
    m_headings = headings;
    emit headerDataChanged(Qt::Horizontal, 0, COLUMN_COUNT - 1);
}

int TrafficTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_knownRows; }

int TrafficTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLUMN_COUNT; }

void TrafficTableModel::SetRowToolTip(std::function<QString(const TrafficRecord&)> toolTip) {
    m_toolTip = std::move(toolTip);
}

QVariant TrafficTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_knownRows) return {};
    // An empty tip becomes an empty QVariant, so the view shows no tooltip for the row.
    if (role == Qt::ToolTipRole && m_toolTip) {
        const QString tip = m_toolTip(m_list.row(index.row()));
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole) return {};
    if (index.column() < TRAFFIC_COLUMN_COUNT)
        return FromUtf8(m_list.row(index.row())[static_cast<TrafficColumn>(index.column())]);
    // Statistics columns are counted from zero after the record's columns.
    const auto column = static_cast<StatisticsColumn>(index.column() - TRAFFIC_COLUMN_COUNT);
    return FromUtf8(StatisticsText(m_list.statistics(index.row()), column));
}

QVariant TrafficTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || section < 0 || section >= m_headings.size()) return {};
    return m_headings[section];
}

void TrafficTableModel::MarkDirty() {
    if (!m_flushTimer.isActive()) m_flushTimer.start();
}

void TrafficTableModel::RowsChanged(int first, int last) {
    // Rows past the known ones are announced as new rows by the flush anyway.
    last = std::min(last, m_knownRows - 1);
    if (first > last) return;
    // The dirty range is one span from the lowest to the highest changed row, so rows lying
    // between two separate changes are repainted too.
    m_dirtyFirst = m_dirtyFirst < 0 ? first : std::min(m_dirtyFirst, first);
    m_dirtyLast = std::max(m_dirtyLast, last);
    MarkDirty();
}

void TrafficTableModel::RowAppended(int) { MarkDirty(); }

void TrafficTableModel::AboutToClear() {
    // No flush may run between beginResetModel and endResetModel.
    m_flushTimer.stop();
    beginResetModel();
}

void TrafficTableModel::Cleared() {
    // The list may already hold rows after clearing, so the count is read from it rather than set
    // to zero.
    m_knownRows = m_list.size();
    m_dirtyFirst = m_dirtyLast = -1;
    endResetModel();
    emit ListCleared();
}

void TrafficTableModel::Flush() {
    m_flushTimer.stop();
    // This is taken before the dirty range is reset, so Flushed is emitted for repaints as well as
    // for new rows.
    const bool changed = m_dirtyFirst >= 0 || m_list.size() != m_knownRows;
    if (m_dirtyFirst >= 0) {
        // Repaints come before insertion, while the dirty range still lies within the rows the
        // view knows.
        emit dataChanged(index(m_dirtyFirst, 0), index(m_dirtyLast, COLUMN_COUNT - 1), {Qt::DisplayRole});
        m_dirtyFirst = m_dirtyLast = -1;
    }
    if (m_list.size() > m_knownRows) {
        beginInsertRows({}, m_knownRows, m_list.size() - 1);
        m_knownRows = m_list.size();
        endInsertRows();
    }
    if (changed) emit Flushed();
}

}  // namespace tovrin::gui
