// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sniffer_bytes_delegate.h"

#include <QApplication>
#include <QPainter>

#include "app/sniffer_cells.h"
#include "gui/sniffer_table_model.h"

namespace tovrin::gui {
namespace {

// Pixel padding around the digits, between the digits and the grid, and under the grid.
constexpr int MARGIN = 3;
const QColor CHANGED(255, 170, 0);

// Alpha runs from 0.25 to 1: fade 1 gives an opaque highlight and fade 0.5 gives 0.625. Callers
// use it only when fade is above 0.
QColor Faded(QColor colour, double fade) {
    colour.setAlphaF(static_cast<float>(0.25 + 0.75 * fade));
    return colour;
}

// The grid index byte*8 + 7 - column puts bit 7 in column 0; e.g. byte 1 in column 0 reads index
// 15. Cells are drawn one pixel smaller than their pitch, leaving a gap. Set bits use the Text
// colour and clear bits Base, a changed bit gets a highlight inset by 2 pixels, and a notched bit
// is crossed from corner to corner.
void PaintGrid(QPainter& painter, QPoint origin, const std::array<SnifferBit, 64>& grid, const QPalette& palette) {
    const int cell = SnifferBytesDelegate::GRID_CELL;
    for (int byte = 0; byte < 8; ++byte) {
        for (int column = 0; column < 8; ++column) {
            const SnifferBit& bit = grid[static_cast<size_t>(byte * 8 + 7 - column)];
            const QRect box(origin.x() + column * cell, origin.y() + byte * cell, cell - 1, cell - 1);
            painter.fillRect(box, bit.value ? palette.color(QPalette::Text) : palette.color(QPalette::Base));
            if (bit.fade > 0) painter.fillRect(box.adjusted(2, 2, -2, -2), Faded(CHANGED, bit.fade));
            painter.setPen(palette.color(QPalette::Mid));
            painter.drawRect(box);
            if (bit.notched) painter.drawLine(box.topLeft(), box.bottomRight());
        }
    }
}

}  // namespace

// The text line with a margin above and below it, 8 grid cells, and a margin under the grid. With
// a 16-pixel font: 16 + 6 + 96 + 3 = 121.
int SnifferBytesDelegate::GridRowHeight(const QFontMetrics& metrics) {
    return metrics.height() + 2 * MARGIN + 8 * GRID_CELL + MARGIN;
}

// 23 digit widths fit eight two-digit bytes with seven separators (16 + 7). With an 8-pixel digit
// that is max(184, 96) + 6 = 190.
int SnifferBytesDelegate::BytesWidth(const QFontMetrics& metrics) {
    return std::max(metrics.horizontalAdvance(QLatin1Char('0')) * 23, 8 * GRID_CELL) + 2 * MARGIN;
}

void SnifferBytesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* model = qobject_cast<const SnifferTableModel*>(index.model());
    // Another model has no grid data, so the default painting is used.
    if (!model) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style draws the background and the selection without text; the digits are drawn one by
    // one over it.
    background.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const std::array<SnifferBit, 64> grid = model->GridOf(index.row());
    const std::array<double, 16> fades = SnifferDigitFades(grid);
    const QString text = index.data().toString();
    const QFontMetrics metrics(option.font);
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const QPoint origin = option.rect.topLeft() + QPoint(MARGIN, MARGIN);
    painter->save();
    painter->setFont(option.font);
    const bool selected = option.state & QStyle::State_Selected;
    // Every third character (at % 3 == 2) is a separator with no fade. A digit's fade index is
    // at/3*2 + at%3; e.g. at 4, the second digit of byte 1, reads fades[3].
    for (int at = 0; at < text.size(); ++at) {
        const QRect box(origin.x() + at * digit, origin.y(), digit, metrics.height());
        const bool isDigit = at % 3 != 2;
        const double fade = isDigit ? fades[static_cast<size_t>(at / 3 * 2 + at % 3)] : 0;
        if (fade > 0) painter->fillRect(box, Faded(CHANGED, fade));
        // A faded cell keeps the normal text colour over its highlight, even in a selected row.
        painter->setPen(option.palette.color(selected && fade == 0 ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(box, Qt::AlignCenter, text.mid(at, 1));
    }
    // The grid is drawn only for rows the model marks, under the text line.
    if (model->GridShown(index.row()))
        PaintGrid(*painter, origin + QPoint(0, metrics.height() + MARGIN), grid, option.palette);
    painter->restore();
}

QSize SnifferBytesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The width is always BytesWidth; the height is the default one.
    return {BytesWidth(QFontMetrics(option.font)), QStyledItemDelegate::sizeHint(option, index).height()};
}

}  // namespace tovrin::gui
