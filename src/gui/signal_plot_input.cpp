// SPDX-License-Identifier: GPL-3.0-or-later
// What the mouse does on the plot: zoom, box zoom, the cursor line, the legend's menu.
#include "gui/signal_plot.h"

#include <cmath>

#include <qcustomplot.h>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

namespace tovrin::gui {
namespace {

// The wheel's angle delta comes in steps of 120 per notch. One notch forward scales the range by
// 0.85 (zoom in). One notch back scales it by 1/0.85 ≈ 1.18.
constexpr double kWheelZoom = 0.85;  // of the range per wheel notch

}  // namespace

// The legends are tested first, each mapped into this widget's coordinates. Then the point is
// mapped into the plot and tested against the panes' areas. The result is the pane index, or -1
// when no pane holds the point.
int SignalPlot::PaneAt(QPoint at) const {
    for (size_t p = 0; p < m_panes.size(); ++p) {
        const QWidget& legend = m_panes[p]->Legend();
        if (QRect(legend.mapTo(this, QPoint(0, 0)), legend.size()).contains(at)) return static_cast<int>(p);
    }
    const auto pane = PaneOfPlotPoint(m_plot->mapFrom(this, at));
    return pane ? static_cast<int>(*pane) : -1;
}

// The outer rectangle includes the axis margins, so a point over a pane's axis labels also counts
// as that pane.
std::optional<size_t> SignalPlot::PaneOfPlotPoint(QPoint at) const {
    for (size_t p = 0; p < m_panes.size(); ++p)
        if (m_panes[p]->Area().outerRect().contains(at)) return p;
    return std::nullopt;
}

// A click on empty legend space shows no menu. The menu captures the signal's name by value, not
// the item, and it deletes itself when closed.
void SignalPlot::ShowLegendMenu(size_t pane, QPoint at) {
    QListWidget& legend = m_panes[pane]->Legend();
    QListWidgetItem* entry = legend.itemAt(at);
    if (!entry) return;
    const std::string name = entry->data(Qt::UserRole).toString().toStdString();
    auto* menu = new QMenu(&legend);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Text(PlotText::Remove), this, [this, name] { RemoveSignal(name); });
    FillPlotInMenu(*menu->addMenu(Text(PlotText::MoveTo)), [this, name](int to) { MoveSignal(name, to); });
    menu->addAction(Text(PlotText::ClearName), this, &SignalPlot::RemoveSignals);
    menu->popup(legend.viewport()->mapToGlobal(at));
}

// Plot events go to OnPlotEvent. In a legend, Delete removes the selected entries, or the current
// one when none are selected, and the key is consumed even if nothing was chosen. Any other key in
// a legend is passed on unhandled.
bool SignalPlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_plot) return OnPlotEvent(event);
    for (const auto& pane : m_panes) {
        QListWidget& legend = pane->Legend();
        if (watched != &legend || event->type() != QEvent::KeyPress) continue;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Delete) return false;
        std::vector<std::string> chosen;
        for (QListWidgetItem* entry : legend.selectedItems())
            chosen.push_back(entry->data(Qt::UserRole).toString().toStdString());
        if (chosen.empty() && legend.currentItem())
            chosen.push_back(legend.currentItem()->data(Qt::UserRole).toString().toStdString());
        for (const std::string& name : chosen) RemoveSignal(name);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Ctrl+wheel zooms the values, Shift+drag a box, and the cursor line follows the mouse;
// the rest (wheel and drag in time) is the plot's own.
bool SignalPlot::OnPlotEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Without Ctrl the plot gets the wheel for its own zoom in time.
            if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
            const auto pane = PaneOfPlotPoint(wheel->position().toPoint());
            // A Ctrl+wheel outside every pane is consumed, so the plot does not zoom time instead.
            if (!pane) return true;
            // Example: an angle delta of 240 gives 0.85² ≈ 0.72, and -120 gives about 1.18.
            ZoomValues(*m_panes[*pane], std::pow(kWheelZoom, wheel->angleDelta().y() / 120.0), wheel->position().y());
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ShiftModifier)) return false;
            // The start is kept in plot coordinates; the empty size shows the band at nothing
            // until the first move.
            m_boxStart = mouse->position().toPoint();
            m_box->setGeometry(QRect(m_boxStart, QSize()));
            m_box->show();
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_box->isVisible()) {
                m_box->setGeometry(QRect(m_boxStart, mouse->position().toPoint()).normalized());
                return true;
            }
            const auto pane = PaneOfPlotPoint(mouse->position().toPoint());
            // The cursor is cleared and set again only inside a pane. Outside the panes, every
            // pane hides its line.
            m_cursor.reset();
            if (pane) m_cursor = m_plot->xAxis->pixelToCoord(mouse->position().x());
            for (const auto& each : m_panes) m_cursor ? each->ShowCursor(*m_cursor) : each->HideCursor();
            UpdateLegends();
            m_plot->replot(QCustomPlot::rpQueuedReplot);
            // Returning false leaves the move to the plot as well, so its own dragging still
            // works.
            return false;
        }
        case QEvent::MouseButtonRelease: {
            if (!m_box->isVisible()) return false;
            m_box->hide();
            // The box is normalised, so a drag in any direction gives a positive width and height.
            BoxZoom(QRect(m_boxStart, static_cast<QMouseEvent*>(event)->position().toPoint()).normalized());
            return true;
        }
        // On leaving the plot, the cursor line is hidden in every pane and the legends are
        // updated.
        case QEvent::Leave:
            m_cursor.reset();
            for (const auto& each : m_panes) each->HideCursor();
            UpdateLegends();
            m_plot->replot(QCustomPlot::rpQueuedReplot);
            return false;
        default:
            return false;
    }
}

// Marks the pane's values as chosen by the user. Each axis is then scaled about the value under
// the mouse's y, so the value under the mouse stays in place.
void SignalPlot::ZoomValues(PlotPane& pane, double factor, double y) {
    pane.SetValuesChosen(true);
    for (const auto& [unit, axis] : pane.Axes()) axis->scaleRange(factor, axis->pixelToCoord(y));
    m_plot->replot();
}

// Time from the box's sides, and the values of the plot it starts in from its top and bottom.
void SignalPlot::BoxZoom(QRect box) {
    const auto pane = PaneOfPlotPoint(box.topLeft());
    // A box under 3 pixels either way, such as a Shift+click, changes nothing. So does a box that
    // starts outside every pane.
    if (!pane || box.width() < 3 || box.height() < 3) return;
    PlotPane& zoomed = *m_panes[*pane];
    // Following is turned off so that new data does not move the chosen time range.
    SetFollow(false);
    zoomed.SetValuesChosen(true);
    for (const auto& [unit, axis] : zoomed.Axes())
        axis->setRange(QCPRange(axis->pixelToCoord(box.bottom()), axis->pixelToCoord(box.top())));
    SetTime(QCPRange(zoomed.Time().pixelToCoord(box.left()), zoomed.Time().pixelToCoord(box.right())));
    Redraw();
}

}  // namespace tovrin::gui
