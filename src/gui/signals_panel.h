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
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tovrin::gui {

class SignalFilterModel;
class SignalTableModel;

// Draws a DbcWatch: a table of every signal seen with a filter box. The signals the
// user chooses go to the plot, which stands where the window puts it (context menu
// "Plot", by the Menu key or Shift+F10 too, or dragged onto the plot). "All signals of
// the DBC files" lists every signal of the files in the same table before its first
// frame, so that the one filter finds it and the same gestures plot it.
class SignalsPanel : public QWidget {
    Q_OBJECT
public:
    SignalsPanel(DbcWatch& watch, SignalPlot& plot, std::function<int64_t()> nowMicros, QWidget* parent = nullptr);
    ~SignalsPanel() override;

    struct Loaded {
        std::vector<std::string> missing;  // not there; kept in Files() and named in the status
        QString refusal;                   // the files that hold no message and were left out, and why; empty if none
        bool replaced = false;             // false: every file was left out, the files in use stay
    };
    // Replaces the loaded files, save those that hold no message. When every file is such
    // a one, the files in use stay.
    Loaded LoadFiles(const std::vector<std::string>& paths);
    // Goes on without these files; those left are read again.
    Loaded CloseFiles(const std::vector<std::string>& paths);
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
    QLabel& shownCount() const { return *m_shownCount; }
    QCheckBox& allSignals() const { return *m_allSignals; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& at);
    void PlotSelectedRows(int pane = -1);
    std::optional<SignalPlot::Source> FindPlotSource(const std::string& name);
    Loaded ShowLoaded(DbcWatch::Loaded watched);
    void ShowStatus();
    void ShowCount();
    void ListAllSignals(bool all);
    void ShowProblems();
    bool OpenMenuByShiftF10(const QKeyEvent& key);
    QString NoMessageText(const DbcDatabase& database) const;

    DbcWatch& m_watch;
    bool m_english = false;

    QLabel* m_status;
    QLabel* m_shownCount;
    QPushButton* m_showProblems;
    QLineEdit* m_filterEdit;
    QCheckBox* m_allSignals;
    SignalTableModel* m_model;
    SignalFilterModel* m_filter;
    QTableView* m_table;
    SignalPlot* m_plot;
};

}  // namespace tovrin::gui
