// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <QAbstractTableModel>

#include "analysis/id_statistics.h"

namespace tovrin::gui {

// The Statistics view's rows, one per identifier, as the board last gave them. The
// sort role holds what each column sorts by.
class StatisticsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SORT_ROLE = Qt::UserRole;

    explicit StatisticsTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Rows of the identifiers seen before keep their place, so selection and sorting stay.
    void Show(std::vector<IdSummary> rows);
    void SetEnglish(bool english);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<IdSummary> m_rows;
    bool m_english = false;
};

}  // namespace tovrin::gui
