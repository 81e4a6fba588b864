// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "records/traffic_record.h"

namespace tovrin {
class LogIndex;
}

namespace tovrin::gui {

// A log's frames as a table with the traffic list's eight columns, read from the file
// through its index a page at a time as the view asks for them. The table holds only
// the rows on the screen, from `Top()` on: a table view keeps a few bytes for each of
// its rows, which for a log of 100,000,000 frames would be most of a gigabyte.
class LogViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows of another log, or none.
    void Show(const LogIndex* index);
    // The index has reached this many frames.
    void Grow(uint64_t rows);
    uint64_t Rows() const { return m_rows; }
    // The log's rows the table shows: `shown` of them from `top`, fewer at the end.
    void Frame(uint64_t top, int shown);
    uint64_t Top() const { return m_top; }
    int Shown() const { return m_shown; }
    // A cell of any of the log's rows; nothing where the file no longer holds it.
    QVariant Text(uint64_t row, int column) const;
    void SetLanguage(const QStringList& headings, bool english);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The row's record; null where the file no longer holds it.
    const TrafficRecord* Record(uint64_t row) const;
    int TableRows() const;

    const LogIndex* m_index = nullptr;
    uint64_t m_rows = 0;
    uint64_t m_top = 0;
    int m_shown = 1;
    QStringList m_headings;
    bool m_english = true;
    mutable std::map<uint64_t, std::vector<TrafficRecord>> m_pages;  // by page number
};

}  // namespace tovrin::gui
