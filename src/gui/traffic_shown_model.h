// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

#include <QAbstractTableModel>

#include "app/shown_rows.h"
#include "gui/traffic_table_model.h"

namespace tovrin::gui {

// The traffic table as the view shows it: the rows the filter lets through. It follows
// the table's batched announcements, so a fast bus costs a test per new row and one
// insertion per flush; rows replaced in place are tested again and come or go in one
// layout change per flush.
class TrafficShownModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TrafficShownModel(TrafficTableModel& rows, const TrafficList& list, QObject* parent = nullptr);

    // Without a program every row is shown again.
    void SetFilter(std::optional<FilterProgram> program);
    const ShownRows& shown() const { return m_shown; }
    int ListRow(int shownRow) const { return m_shown.ListRow(shownRow); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void TakeNewRows(int first, int last);
    void TakeReplacedRows(int first, int last);

    TrafficTableModel& m_rows;
    ShownRows m_shown;
};

}  // namespace tovrin::gui
