// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QAbstractTableModel>

#include "app/transaction_log.h"

namespace tovrin::gui {

// The lines of a TransactionLog that its filter shows, a row each, in the columns of
// TransactionHeadings.
class TransactionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TransactionTableModel(TransactionLog& log, QObject* parent = nullptr);

    // Decodes what came since the last call and moves the rows as the log says.
    void Drain(int64_t nowMicros);
    void SetFilter(const QString& filter);
    void Clear();
    void SetEnglish(bool english);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TransactionLog& m_log;
    bool m_english = false;
};

}  // namespace tovrin::gui
