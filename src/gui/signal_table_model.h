// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTimer>

#include "signals/signal_watch.h"

namespace tovrin::gui {

enum class SignalColumn { Message, Signal, Value, Unit, Raw, Count, Since };
constexpr int SIGNAL_COLUMN_COUNT = 7;

// The watched signals as a table, read in place. New rows and new values are shown at
// each refresh, a few times a second, so a fast bus costs a few repaints, not one per
// frame; the refresh also moves the time since the last update on. Rows of late
// messages are drawn in red and say so in that column.
class SignalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int REFRESH_INTERVAL_MS = 250;

    SignalTableModel(const SignalWatch& watch, std::function<int64_t()> nowMicros, QObject* parent = nullptr);

    void SetHeadings(const QStringList& headings, const QString& lateMark);
    // Shows new rows and values now; the timer calls it too.
    void Refresh();
    // The watch was cleared.
    void Reset();
    const WatchedSignal& Row(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;  // rows may be dragged onto the plot
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString Text(const WatchedSignal& row, SignalColumn column) const;

    const SignalWatch& m_watch;
    std::function<int64_t()> m_nowMicros;
    QStringList m_headings;
    QString m_lateMark;
    QTimer m_refresh;
    int m_knownRows = 0;
    int64_t m_now = 0;  // one moment for every row of a refresh
};

// The rows whose message or signal name holds the filter text.
class SignalFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SignalFilterModel(SignalTableModel& source, QObject* parent = nullptr);
    void SetFilter(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    SignalTableModel& m_source;
    std::string m_filter;
};

}  // namespace tovrin::gui
