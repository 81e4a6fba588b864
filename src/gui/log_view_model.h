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
// through its index a page at a time as the view asks for them: a log of any length
// costs the few pages on the screen.
class LogViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows of another log, or none.
    void Show(const LogIndex* index);
    // The index has reached this many frames.
    void Grow(uint64_t rows);
    void SetLanguage(const QStringList& headings, bool english);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The row's record; null where the file no longer holds it.
    const TrafficRecord* Record(int row) const;

    const LogIndex* m_index = nullptr;
    int m_rows = 0;
    QStringList m_headings;
    bool m_english = true;
    mutable std::map<int, std::vector<TrafficRecord>> m_pages;  // by page number
};

}  // namespace tovrin::gui
