// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStyledItemDelegate>

namespace tovrin::gui {

// Draws the Sniffer table's bytes: each hexadecimal digit whose bits changed within the
// last second on a highlight that fades as the change ages, and for a row that asks for
// it, the 64 bits beneath as a grid of 8 bytes (byte 0 on top, bit 7 on the left):
// set bits dark, changed ones highlighted, notched ones crossed out.
class SnifferBytesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int GRID_CELL = 12;
    // The height of a row that shows its grid, in the view's font.
    static int GridRowHeight(const QFontMetrics& metrics);
    // The width eight bytes or the grid take, whichever is wider.
    static int BytesWidth(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tovrin::gui
