// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QTimer>
#include <QWidget>

#include "app/frame_stream.h"
#include "app/statistics_board.h"
#include "config/bilingual_text.h"
#include "gui/signal_plot.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

class StatisticsTableModel;

// The Statistics view: the bus load now, on average and at its peak, the frames and
// their rate, the converter's error counters, and a table per identifier. Frames reach
// the board straight from the frame stream; the view redraws from it on a timer. While
// the view is on the screen and a port is open it asks the converter's error state at
// the chosen interval. The load and the error state go to the plot on request, and
// from a kept plot arrangement by name.
class StatisticsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int REDRAW_MS = 500;

    StatisticsView(CKelvaraDlg& dlg, SignalPlot& plot, std::function<int64_t()> nowMicros, QWidget* parent = nullptr);
    ~StatisticsView() override;

    void SetEnglish(bool english);
    // Reads the board at the clock's time and shows it: the redraw timer's work.
    void Redraw();

    const StatisticsBoard& board() const { return m_board; }
    QTableView& table() const { return *m_table; }
    QLabel& figures() const { return *m_figures; }
    QLabel& errors() const { return *m_errors; }
    std::vector<QWidget*> TabStops() const;

signals:
    // Something was put in the plot: it is the view to look at.
    void Plotted();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Restart();
    void PlotLoad();
    void PlotErrors();
    void FollowPolling();
    std::optional<SignalPlot::Source> Find(const std::string& name) const;
    QString Text(const BilingualText& text) const;

    CKelvaraDlg& m_dlg;
    SignalPlot& m_plot;
    std::function<int64_t()> m_now;
    StatisticsBoard m_board;
    FrameStream::ListenerId m_listening;
    int m_busStateListening;
    StatisticsTableModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_table;
    QLabel* m_figures;
    QLabel* m_errors;
    QCheckBox* m_poll;
    QDoubleSpinBox* m_pollSeconds;
    QPushButton* m_plotLoad;
    QPushButton* m_plotErrors;
    QPushButton* m_restart;
    QTimer m_redraw;
    QTimer m_polling;
    bool m_english = false;
};

}  // namespace tovrin::gui
