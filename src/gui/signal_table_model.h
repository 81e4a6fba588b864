// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTimer>

#include "signals/signal_watch.h"

namespace tovrin::gui {

// The identifier comes last here; the view moves it to the front.
enum class SignalColumn { Message, Signal, Value, Unit, Raw, Count, Since, Identifier };
constexpr int SIGNAL_COLUMN_COUNT = 8;

// The watched signals as a table, read in place. New rows and new values are shown at
// each refresh, a few times a second, so a fast bus costs a few repaints, not one per
// frame; the refresh also moves the time since the last update on. Rows of late
// messages are drawn in red and say so in that column. A signal listed from the files
// but not seen yet has no value, raw value or age.
class SignalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int REFRESH_INTERVAL_MS = 250;

    SignalTableModel(const SignalWatch& watch, std::function<int64_t()> nowMicros, QObject* parent = nullptr);

    void SetEnglish(bool english);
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
    QVariant ToolTip(const WatchedSignal& row, SignalColumn column) const;

    const SignalWatch& m_watch;
    std::function<int64_t()> m_nowMicros;
    bool m_english = false;
    QTimer m_refresh;
    int m_knownRows = 0;
    int64_t m_now = 0;  // one moment for every row of a refresh
};

// The rows the filter text finds (MatchesFilter); rows listed from the files but not
// seen yet only while all signals are asked for.
class SignalFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SignalFilterModel(SignalTableModel& source, QObject* parent = nullptr);
    void SetFilter(const QString& text);
    void ShowUnseen(bool shown);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    SignalTableModel& m_source;
    std::string m_filter;
    bool m_unseenShown = false;
};

}  // namespace tovrin::gui
