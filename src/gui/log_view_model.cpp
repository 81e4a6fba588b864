// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/log_view_model.h"

#include <algorithm>
#include <climits>

#include "gui/qt_text.h"
#include "logs/log_index.h"
#include "records/local_time.h"

namespace tovrin::gui {
namespace {

constexpr int PAGE_ROWS = 256;
constexpr size_t PAGES_KEPT = 8;  // a screen or two either side of where the view stands

}  // namespace

void LogViewModel::Show(const LogIndex* index) {
    beginResetModel();
    m_index = index;
    m_rows = 0;
    m_pages.clear();
    endResetModel();
}

void LogViewModel::Grow(uint64_t rows) {
    const int now = static_cast<int>(std::min<uint64_t>(rows, INT_MAX));
    if (now <= m_rows) return;
    // The last page read may have been cut short by the index's end at the time.
    m_pages.erase(m_rows / PAGE_ROWS);
    beginInsertRows({}, m_rows, now - 1);
    m_rows = now;
    endInsertRows();
}

void LogViewModel::SetLanguage(const QStringList& headings, bool english) {
    m_headings = headings;
    m_english = english;
    m_pages.clear();
    emit headerDataChanged(Qt::Horizontal, 0, TRAFFIC_COLUMN_COUNT - 1);
    if (m_rows > 0) emit dataChanged(index(0, 0), index(m_rows - 1, TRAFFIC_COLUMN_COUNT - 1));
}

int LogViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int LogViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : TRAFFIC_COLUMN_COUNT; }

const TrafficRecord* LogViewModel::Record(int row) const {
    if (!m_index || row < 0 || row >= m_rows) return nullptr;
    const int page = row / PAGE_ROWS;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        if (m_pages.size() >= PAGES_KEPT) m_pages.erase(m_pages.begin());
        std::vector<TrafficRecord> records;
        const int first = page * PAGE_ROWS;
        for (const FrameEvent& logged : m_index->Frames(static_cast<uint64_t>(first), PAGE_ROWS)) {
            records.emplace_back(logged.frame, logged.sent ? Direction::Send : Direction::Receive,
                                 LocalTimeAt(logged.epochMicros), m_english);
            records.back().SetNumber(first + static_cast<int>(records.size()));
        }
        found = m_pages.emplace(page, std::move(records)).first;
    }
    const size_t at = static_cast<size_t>(row % PAGE_ROWS);
    return at < found->second.size() ? &found->second[at] : nullptr;
}

QVariant LogViewModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const TrafficRecord* record = Record(index.row());
    return record ? QVariant(FromUtf8((*record)[static_cast<TrafficColumn>(index.column())])) : QVariant();
}

QVariant LogViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size())
        return {};
    return m_headings[section];
}

}  // namespace tovrin::gui
