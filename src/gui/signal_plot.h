// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QSize>
#include <QTimer>
#include <QWidget>

#include "app/plot_texts.h"
#include "gui/plot_pane.h"
#include "signals/signal_history.h"

class QCustomPlot;
class QCPGraph;
class QCPRange;
class QLabel;
class QListWidget;
class QMenu;
class QRubberBand;
class QToolButton;
class QVBoxLayout;

namespace tovrin::gui {

// The Plot view: live time plots stacked on one shared time axis, each with its own
// signals, one value axis per unit and a legend that reads each signal under the cursor
// line (or its latest value). Redraws at most every 50 ms from the histories cut down to
// two points per pixel column, so long histories stay fast and peaks stay in the
// picture. Follow mode keeps the newest seconds in view; dragging or zooming time leaves
// it. The wheel zooms time, Ctrl+wheel the values, Shift+drag a box; Full view shows all.
class SignalPlot : public QWidget {
    Q_OBJECT
public:
    explicit SignalPlot(QWidget* parent = nullptr);
    ~SignalPlot() override;

    // Plots the signal in plot `pane` (from 0; PaneCount() adds a plot, -1 takes the
    // first with room for its unit's axis) and returns the number by which its points are appended. With a history,
    // draws that one as it grows instead. A signal already plotted stays where it is.
    // Steps for values that hold until the next (integers, value tables), else lines.
    int AddSignal(const std::string& name, const std::string& unit, const SignalHistory* drawn = nullptr,
                  bool steps = false, int pane = -1);
    void Append(int signal, double time, double value);
    int SignalCount() const;
    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    std::vector<std::string> SignalsIn(int pane) const;
    void RemoveSignal(const std::string& name);
    // To plot `pane`; PaneCount() adds a plot.
    void MoveSignal(const std::string& name, int pane);
    // Forgets the signals and their points, and every plot but the first.
    void RemoveSignals();
    // Forgets the points, keeping the signals.
    void ClearPoints();

    // Entries "Plot 1", "Plot 2", ..., "New plot" that call `plotIn` with their plot.
    void FillPlotInMenu(QMenu& menu, const std::function<void(int pane)>& plotIn) const;
    // The plot at a point of this widget (its area or its legend), -1 where none is.
    int PaneAt(QPoint at) const;

    // Which plots hold which signals: "A.x,A.y;B.z". Taking one back plots each signal
    // when a finder has it (at once, or once it has been seen); the finders are asked
    // in the order they were added.
    struct Source {
        std::string unit;
        const SignalHistory* history = nullptr;
        bool steps = false;
    };
    using Finder = std::function<std::optional<Source>(const std::string& name)>;
    std::string Arrangement() const;
    void TakeArrangement(const std::string& arrangement);
    void AddFinder(Finder finder) { m_finders.push_back(std::move(finder)); }

    void SetPaused(bool paused);
    void SetFollow(bool follow);
    bool Paused() const;
    bool Following() const;
    void SetFollowSpan(double seconds);
    void ShowFullView();
    void SetEnglish(bool english);

    enum class Range { InView, All };
    // Says in the status line what it wrote, and when older data went out summarised.
    bool ExportCsv(const QString& path, Range range = Range::InView);
    // Drawn anew at that size, not the picture on screen.
    bool ExportPng(const QString& path, QSize size = QSize(1920, 1080));
    QString Status() const;

    void Redraw();
    QCustomPlot& Plot() { return *m_plot; }
    QListWidget& Legend(int pane) const { return m_panes.at(static_cast<size_t>(pane))->Legend(); }
    std::vector<QWidget*> Buttons() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Signal {
        std::string name, unit;
        SignalHistory own;
        const SignalHistory* history = &own;
        bool steps = false;
        size_t pane = 0;
        QCPGraph* graph = nullptr;
    };

    QString Text(PlotText text) const;
    QToolButton* AddButton(bool checkable);
    PlotPane& AddPane();
    size_t PaneWithRoomFor(const std::string& unit) const;
    void RemovePane(size_t pane);
    Signal* Find(const std::string& name) const;
    void RemoveAt(size_t signal);
    void OnUserMovedTime(const QCPRange& range);
    void SetTime(const QCPRange& range);
    // Histories kept elsewhere grow without a word: their sizes tell.
    bool HistoriesGrew();
    std::optional<std::pair<double, double>> TimeSpan() const;
    void Reduce(int columns);
    void FitValues(PlotPane& pane);
    void UpdateLegends();
    void PlotWanted();
    void ShowLegendMenu(size_t pane, QPoint at);
    bool OnPlotEvent(QEvent* event);
    void ZoomValues(PlotPane& pane, double factor, double y);
    void BoxZoom(QRect box);
    std::optional<size_t> PaneOfPlotPoint(QPoint at) const;
    void OfferCsvRanges();
    void AskPng();
    void AskAndExport(const QString& title, const QString& filter, const std::function<bool(const QString&)>& write);

    QCustomPlot* m_plot;
    QVBoxLayout* m_legends;
    QLabel* m_status;
    QToolButton* m_pause;
    QToolButton* m_follow;
    QToolButton* m_full;
    QToolButton* m_clear;
    QToolButton* m_csv;
    QToolButton* m_png;
    QRubberBand* m_box;
    QPoint m_boxStart;
    QTimer m_tick;
    std::vector<std::unique_ptr<PlotPane>> m_panes;
    std::vector<std::unique_ptr<Signal>> m_signals;  // numbered by their place; removed ones stay empty
    std::vector<PlotPoint> m_reduced;
    std::vector<std::vector<std::string>> m_wanted;  // by pane: names to plot once found
    std::vector<Finder> m_finders;
    std::optional<double> m_cursor;  // the time under the mouse
    size_t m_points = 0;             // in every history at the last look
    double m_followSpan = 10;
    bool m_changed = false;
    bool m_settingRange = false;  // our own range changes are not the user's
    bool m_english = true;
};

}  // namespace tovrin::gui
