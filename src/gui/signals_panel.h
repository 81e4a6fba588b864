// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "gui/signal_plot.h"
#include "signals/dbc_watch.h"

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;

namespace tovrin::gui {

class SignalFilterModel;
class SignalTableModel;

// Draws a DbcWatch: a table of every signal seen with a filter box, and below it a
// live plot of the signals the user chose for it (context menu "Plot", by the Menu key
// or Shift+F10 too, or dragged onto the plot).
class SignalsPanel : public QWidget {
    Q_OBJECT
public:
    SignalsPanel(DbcWatch& watch, std::function<int64_t()> nowMicros, QWidget* parent = nullptr);
    ~SignalsPanel() override;

    struct Loaded {
        std::vector<std::string> missing;  // not there; kept in Files() and named in the status
        QString refusal;                   // the files that hold no message and were left out, and why; empty if none
        bool replaced = false;             // false: every file was left out, the files in use stay
    };
    // Replaces the loaded files, save those that hold no message. When every file is such
    // a one, the files in use stay.
    Loaded LoadFiles(const std::vector<std::string>& paths);
    const std::vector<std::string>& Files() const { return m_watch.Files(); }
    const DbcSet* Dbc() const { return m_watch.Dbc(); }

    // The frame's decoded signals, or nothing when no loaded file knows its message.
    QString SummaryOf(const CanFrame& frame);

    // Adds the signal of the table's row (as the filter shows it) to the plot.
    // In plot `pane` of the plot view (-1: the first; one past the last: a new plot).
    void PlotRow(int shownRow, int pane = -1);
    // Plots the first signals of the table as soon as that many have been seen, as a
    // user would, for demonstrations and measurements.
    void PlotFirstSignals(int count);
    int PlottedCount() const { return static_cast<int>(m_watch.Plotted().size()); }
    void SetEnglish(bool english);
    // The traffic list was cleared: the signals seen start anew.
    void Clear();

    QTableView& table() const { return *m_table; }
    QAbstractButton& problemsButton() const;
    // The widgets the keyboard reaches, top to bottom.
    std::vector<QWidget*> TabStops() const;
    QLineEdit& filter() const { return *m_filterEdit; }
    SignalPlot& plot() const { return *m_plot; }
    QLabel& status() const { return *m_status; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& at);
    void PlotSelectedRows(int pane = -1);
    std::optional<SignalPlot::Source> FindPlotSource(const std::string& name);
    void ShowStatus();
    void ShowProblems();
    bool OpenMenuByShiftF10(const QKeyEvent& key);
    QString NoMessageText(const DbcDatabase& database) const;

    DbcWatch& m_watch;
    bool m_english = false;

    QLabel* m_status;
    QPushButton* m_showProblems;
    QLineEdit* m_filterEdit;
    SignalTableModel* m_model;
    SignalFilterModel* m_filter;
    QTableView* m_table;
    QSplitter* m_splitter;
    SignalPlot* m_plot;
};

}  // namespace tovrin::gui
