// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "signals/signal_history.h"

class QCustomPlot;
class QCPAxis;
class QCPGraph;
class QToolButton;

namespace tovrin::gui {

// A live time plot of several signals, each in its own colour on its own value axis.
// Redraws at most every 50 ms from the histories cut down to two points per pixel
// column, so long histories stay fast and peaks stay in the picture. Follow mode keeps
// the newest seconds in view; dragging or zooming the time axis leaves it. Pause
// freezes the picture while data go on arriving. CSV export offers the time range in
// view or every point kept.
class SignalPlot : public QWidget {
    Q_OBJECT
public:
    explicit SignalPlot(QWidget* parent = nullptr);
    ~SignalPlot() override;

    // Returns the number by which the signal's points are appended. With a history,
    // draws that one as it grows instead of points appended here.
    int AddSignal(const std::string& name, const std::string& unit, const SignalHistory* drawn = nullptr);
    void Append(int signal, double time, double value);
    int SignalCount() const { return static_cast<int>(m_signals.size()); }
    // Forgets the signals and their points.
    void RemoveSignals();
    // Forgets the points, keeping the signals.
    void ClearPoints();

    void SetPaused(bool paused);
    void SetFollow(bool follow);
    bool Paused() const;
    bool Following() const;
    void SetFollowSpan(double seconds);
    void SetEnglish(bool english);

    enum class Range { InView, All };
    bool ExportCsv(const QString& path, Range range = Range::InView) const;
    // The picture as shown.
    bool ExportPng(const QString& path) const;

    void Redraw();
    QCustomPlot& Plot() { return *m_plot; }
    std::vector<QWidget*> Buttons() const;

private:
    struct Signal {
        std::string name, unit;
        SignalHistory own;
        const SignalHistory* history = &own;
        QCPGraph* graph = nullptr;
        QCPAxis* axis = nullptr;
    };

    QToolButton* AddButton(bool checkable);
    void OnUserMovedTime();
    // Histories kept elsewhere grow without a word: their sizes tell.
    bool HistoriesGrew();
    void Reduce(int columns);
    void OfferCsvRanges();
    void AskAndExport(const QString& title, const QString& filter, const std::function<bool(const QString&)>& write);

    QCustomPlot* m_plot;
    QToolButton* m_pause;
    QToolButton* m_follow;
    QToolButton* m_csv;
    QToolButton* m_png;
    QTimer m_tick;
    std::vector<std::unique_ptr<Signal>> m_signals;
    std::vector<PlotPoint> m_reduced;
    double m_latest = 0;
    size_t m_points = 0;  // in every history at the last look
    double m_followSpan = 10;
    bool m_changed = false;
    bool m_settingRange = false;  // our own range changes are not the user's
    bool m_english = true;
};

}  // namespace tovrin::gui
