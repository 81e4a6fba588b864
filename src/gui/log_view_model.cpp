// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/log_view_model.h"

#include <algorithm>

#include "gui/qt_text.h"
#include "logs/log_index.h"
#include "records/local_time.h"

namespace tovrin::gui {
namespace {

// Records are read and cached in pages of 256 rows; at most 8 pages, 2048 records, are kept at
// once.
constexpr int PAGE_ROWS = 256;
constexpr size_t PAGES_KEPT = 8;  // a screen or two either side of where the view stands

}  // namespace

// The table returns to the top with nothing cached; m_shown is kept. The caller calls this with
// null before the index it gave is destroyed.
void LogViewModel::Show(const LogIndex* index) {
    beginResetModel();
    m_index = index;
    m_rows = m_top = 0;
    m_pages.clear();
    endResetModel();
}

// Example: 1000 rows, top 990, 30 shown gives 10 table rows. Frame keeps m_top no larger than
// m_rows, and Show sets both to zero.
int LogViewModel::TableRows() const {
    return static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(m_shown), m_rows - m_top));
}

void LogViewModel::Grow(uint64_t rows) {
    // The count only grows; an equal or smaller count is ignored.
    if (rows <= m_rows) return;
    // The last page read may have been cut short by the index's end at the time.
    m_pages.erase(m_rows / PAGE_ROWS);
    const int before = TableRows();
    m_rows = rows;
    // Once the screen is full, new rows past it change no table row and need no announcement.
    if (TableRows() == before) return;
    beginInsertRows({}, before, TableRows() - 1);
    endInsertRows();
}

void LogViewModel::Frame(uint64_t top, int shown) {
    // Example: 1000 rows and 30 shown clamp top to at most 970, so the last screen stays full;
    // with only 20 rows top is always 0.
    shown = std::max(shown, 1);
    top = std::min(top, m_rows > static_cast<uint64_t>(shown) ? m_rows - static_cast<uint64_t>(shown) : 0);
    if (top == m_top && shown == m_shown) return;
    // A new screen height changes the row count, so the table is reset; the same height at a new
    // top keeps the rows and announces every cell as changed.
    if (shown != m_shown) {
        beginResetModel();
        m_top = top;
        m_shown = shown;
        endResetModel();
        return;
    }
    m_top = top;
    if (TableRows() > 0) emit dataChanged(index(0, 0), index(TableRows() - 1, TRAFFIC_COLUMN_COUNT - 1));
}

void LogViewModel::SetLanguage(const QStringList& headings, bool english) {
    m_headings = headings;
    m_english = english;
    // Cached records were built in the old language, so they are dropped and rebuilt on the next
    // read.
    m_pages.clear();
    emit headerDataChanged(Qt::Horizontal, 0, TRAFFIC_COLUMN_COUNT - 1);
    if (TableRows() > 0) emit dataChanged(index(0, 0), index(TableRows() - 1, TRAFFIC_COLUMN_COUNT - 1));
}

int LogViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : TableRows(); }

int LogViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : TRAFFIC_COLUMN_COUNT; }

const TrafficRecord* LogViewModel::Record(uint64_t row) const {
    if (!m_index || row >= m_rows) return nullptr;
    const uint64_t page = row / PAGE_ROWS;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        // The map is ordered by page number, so the lowest-numbered page is the one dropped,
        // whichever was used last.
        if (m_pages.size() >= PAGES_KEPT) m_pages.erase(m_pages.begin());
        std::vector<TrafficRecord> records;
        const uint64_t first = page * PAGE_ROWS;
        // Near the end of the index this may return fewer than a page of frames.
        for (const FrameEvent& logged : m_index->Frames(first, PAGE_ROWS)) {
            records.emplace_back(logged.frame, logged.sent ? Direction::Send : Direction::Receive,
                                 LocalTimeAt(logged.epochMicros), m_english);
            // Numbers start at 1: the frame at row 0 is numbered first + 1 once it has been
            // pushed.
            records.back().SetNumber(static_cast<int64_t>(first + records.size()));
        }
        found = m_pages.emplace(page, std::move(records)).first;
    }
    const size_t at = static_cast<size_t>(row % PAGE_ROWS);
    // A page cut short leaves rows past its end without a record, and those show empty.
    return at < found->second.size() ? &found->second[at] : nullptr;
}

QVariant LogViewModel::Text(uint64_t row, int column) const {
    const TrafficRecord* record = column >= 0 && column < TRAFFIC_COLUMN_COUNT ? Record(row) : nullptr;
    return record ? QVariant(FromUtf8((*record)[static_cast<TrafficColumn>(column)])) : QVariant();
}

QVariant LogViewModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // Table rows are offsets from m_top; table row 0 is log row m_top.
    return Text(m_top + static_cast<uint64_t>(index.row()), index.column());
}

QVariant LogViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size())
        return {};
    return m_headings[section];
}

}  // namespace tovrin::gui
