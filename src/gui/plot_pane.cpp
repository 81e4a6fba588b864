// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/plot_pane.h"

#include <qcustomplot.h>
#include <QListWidget>

#include "gui/decimal_ticker.h"

namespace tovrin::gui {

// Dragging and zooming act only on the time axis, so each value axis keeps its range. The cursor
// is placed by the time axis and the left axis, which stays hidden.
PlotPane::PlotPane(QCustomPlot& plot, QCPAxisRect& area, QListWidget& legend)
    : m_plot(plot), m_area(area), m_legend(legend), m_cursor(new QCPItemStraightLine(&plot)) {
    UseDecimalTicks(Time());
    area.axis(QCPAxis::atLeft)->setVisible(false);  // each unit brings its own value axis
    area.setRangeDrag(Qt::Horizontal);
    area.setRangeZoom(Qt::Horizontal);
    area.setRangeDragAxes(&Time(), nullptr);
    area.setRangeZoomAxes(&Time(), nullptr);
    m_cursor->setClipAxisRect(&area);
    m_cursor->point1->setAxes(&Time(), area.axis(QCPAxis::atLeft));
    m_cursor->point2->setAxes(&Time(), area.axis(QCPAxis::atLeft));
    m_cursor->setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    HideCursor();
}

QCPAxis& PlotPane::Time() const { return *m_area.axis(QCPAxis::atBottom); }

// Each unit gets one value axis, made on first use and reused after. The empty unit is labelled
// noUnitLabel.
QCPAxis& PlotPane::AxisFor(const std::string& unit, const QString& noUnitLabel) {
    if (const auto known = m_axes.find(unit); known != m_axes.end()) return *known->second;
    QCPAxis* axis = m_area.addAxis(QCPAxis::atLeft);
    UseDecimalTicks(*axis);
    axis->setLabel(unit.empty() ? noUnitLabel : QString::fromStdString(unit));
    m_axes[unit] = axis;
    return *axis;
}

// erase returns the next entry, so the loop goes on without skipping one.
void PlotPane::DropUnusedAxes() {
    for (auto axis = m_axes.begin(); axis != m_axes.end();) {
        if (axis->second->graphs().isEmpty()) {
            m_area.removeAxis(axis->second);
            axis = m_axes.erase(axis);
        } else {
            ++axis;
        }
    }
}

void PlotPane::RelabelNoUnit(const QString& label) {
    if (const auto none = m_axes.find(""); none != m_axes.end()) none->second->setLabel(label);
}

// An axis with exactly one graph takes that graph's colour. An axis with none or several is black.
void PlotPane::ColourAxes() {
    for (const auto& [unit, axis] : m_axes) {
        const QList<QCPGraph*> graphs = axis->graphs();
        const QColor colour = graphs.size() == 1 ? graphs.front()->pen().color() : QColor(Qt::black);
        axis->setLabelColor(colour);
        axis->setTickLabelColor(colour);
        axis->setBasePen(QPen(colour));
        axis->setTickPen(QPen(colour));
        axis->setSubTickPen(QPen(colour));
    }
}

// Two points at the same time, with values 0 and 1, define a vertical line that spans the clipped
// area.
void PlotPane::ShowCursor(double time) {
    m_cursor->point1->setCoords(time, 0);
    m_cursor->point2->setCoords(time, 1);
    m_cursor->setVisible(true);
}

void PlotPane::HideCursor() { m_cursor->setVisible(false); }

}  // namespace tovrin::gui
