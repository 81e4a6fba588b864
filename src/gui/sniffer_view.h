// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "analysis/bit_heat_map.h"
#include "analysis/sniffer_state.h"
#include "app/frame_stream.h"
#include "app/sniffer_clock.h"
#include "app/sniffer_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tovrin::gui {

class SnifferHeatMap;
class SnifferTableModel;

// The Sniffer view: a row per identifier seen on the frame stream, its bytes with the
// bits that changed within the last second highlighted and fading, its count, rate and
// cycle time. Frames only feed the state; the table is drawn from it on a timer, so a
// full bus costs the window a redraw every REDRAW_MS, not one per frame. Keys on the
// table: N notches the row's changing bits, U un-notches the row, Shift with either
// does it for every row, B shows or hides the row's 64 bits, H the bit heat map of the
// current row's identifier, S switches the order.
class SnifferView : public QWidget {
    Q_OBJECT
public:
    static constexpr int REDRAW_MS = 40;

    SnifferView(FrameStream& stream, std::function<int64_t()> nowMicros, QWidget* parent = nullptr);
    ~SnifferView() override;

    void SetEnglish(bool english);
    // Draws the table from the state now, as the timer does.
    void Redraw();

    QTableView& Table() const { return *m_table; }
    SnifferTableModel& Model() const { return *m_model; }
    SnifferHeatMap& HeatMap() const { return *m_heatMap; }
    std::vector<QWidget*> TabStops() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Text(SnifferText text) const;
    void ApplyFilter(const QString& text);
    void NotchRow(bool all);
    void UnNotchRow(bool all);
    void ToggleGrid();
    void ShowHeatMap();
    void Clear();
    void FitColumns();
    void FitGridRows();
    int64_t Now();

    FrameStream& m_stream;
    std::function<int64_t()> m_wallMicros;
    SnifferState m_state;
    BitHeatMap m_heat;
    SnifferClock m_clock;
    FrameStream::ListenerId m_listening;
    SnifferTableModel* m_model;
    QLineEdit* m_filter;
    QComboBox* m_order;
    QPushButton* m_notchAll;
    QPushButton* m_clearNotches;
    QPushButton* m_clear;
    QTableView* m_table;
    SnifferHeatMap* m_heatMap;
    QLabel* m_status;
    QLabel* m_keys;
    QTimer m_tick;
    std::vector<int> m_tallRows;
    QString m_filterError;
    bool m_english = false;
};

}  // namespace tovrin::gui
