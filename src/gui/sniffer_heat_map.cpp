// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sniffer_heat_map.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/sniffer_cells.h"
#include "app/sniffer_texts.h"

namespace tovrin::gui {
namespace {

// Each cell is 34 by 18 pixels, but CellRect makes its box one pixel smaller each way, so
// neighbouring boxes leave a one-pixel gap and never overlap.
constexpr int CELL_WIDTH = 34;
constexpr int CELL_HEIGHT = 18;

// Cold bits white, the busiest one red.
QColor HeatColour(double heat) {
    // Only green and blue fall as heat rises. Heat 0 keeps 255 (white), heat 0.5 gives 127 because
    // the cast truncates, and heat 1 gives 0 (pure red).
    const int cool = static_cast<int>(255 * (1 - heat));
    return {255, cool, cool};
}

}  // namespace

SnifferHeatMap::SnifferHeatMap(QWidget* parent) : QWidget(parent) {}

void SnifferHeatMap::Show(const QString& title, const std::array<BitHeat, 64>& cells) {
    m_title = title;
    m_cells = cells;
    // The per-bit heat is worked out once here from the cells, so each paint only looks it up.
    m_heat = SnifferHeat(cells);
    setAccessibleDescription(title);
    // update() schedules a repaint rather than painting now.
    update();
}

int SnifferHeatMap::TitleHeight() const { return fontMetrics().height() + 2; }

QRect SnifferHeatMap::CellRect(int position) const {
    // Position 13 gives byte 1 (second row) and column 7 - 5 = 2, so bit 5 sits third from the
    // left, with bit 7 leftmost.
    const int byte = position / 8;
    const int column = 7 - position % 8;
    return {column * CELL_WIDTH, TitleHeight() + byte * CELL_HEIGHT, CELL_WIDTH - 1, CELL_HEIGHT - 1};
}

QSize SnifferHeatMap::sizeHint() const { return {8 * CELL_WIDTH, TitleHeight() + 8 * CELL_HEIGHT}; }

void SnifferHeatMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The title is elided to the widget's width, so a long title ends in an ellipsis instead of
    // running off the edge.
    painter.drawText(QRect(0, 0, width(), TitleHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_title, Qt::ElideRight, width()));
    for (int position = 0; position < 64; ++position) {
        const QRect box = CellRect(position);
        const auto at = static_cast<size_t>(position);
        painter.fillRect(box, HeatColour(m_heat[at]));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        // Adding 0.5 before truncating rounds the share to the nearest whole per cent: 0.456
        // becomes 46.
        painter.drawText(box, Qt::AlignCenter, QString::number(static_cast<int>(m_cells[at].onesShare * 100 + 0.5)));
    }
}

bool SnifferHeatMap::event(QEvent* event) {
    // Only tooltip events are handled here; every other event goes on to QWidget.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    for (int position = 0; position < 64; ++position) {
        if (!CellRect(position).contains(help->pos())) continue;
        const BitHeat& cell = m_cells[static_cast<size_t>(position)];
        // Passing the cell's rectangle keeps the tooltip up only while the pointer stays inside
        // that cell.
        QToolTip::showText(help->globalPos(),
                           QString::fromUtf8(SnifferTextFor(SnifferText::HeatCell, m_english))
                               .arg(position)
                               .arg(static_cast<qulonglong>(cell.changes))
                               .arg(static_cast<int>(cell.onesShare * 100 + 0.5)),
                           this, CellRect(position));
        return true;
    }
    // Over the title or a gap between cells, any tooltip is hidden and the event ignored.
    // Returning true still stops QWidget from showing a tooltip of its own.
    QToolTip::hideText();
    event->ignore();
    return true;
}

}  // namespace tovrin::gui
