// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/column_widths.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace tovrin::gui {
namespace {

// As the header sizes a section for its heading: in bold, the look of a highlighted
// section.
int HeadingWidth(const QHeaderView& header, const char* heading) {
    // The header's own option is used with a bold copy of its font. The width then suits a heading
    // in its widest look.
    QStyleOptionHeader option;
    option.initFrom(&header);
    QFont bold = header.font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = QString::fromUtf8(heading);
    // The style measures a header section with this text, given an empty content size.
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

// As the item delegate sizes a cell for its text, with the grid line.
int CellWidth(const QTableView& table, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.font = table.font();
    option.fontMetrics = table.fontMetrics();
    // A visible grid line takes one more pixel per column.
    const int grid = table.showGrid() ? 1 : 0;
    return table.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &table).width() + grid;
}

int ColumnWidth(const QTableView& table, const ColumnPlan& plan) {
    // The width starts at the larger captions-table width, and each measured heading or sample can
    // only raise it. For example, table widths of 80 and 95, a bold heading of 102 and a sample of
    // 90 give 102.
    int width = std::max(plan.heading.chineseWidth, plan.heading.englishWidth);
    for (const char* heading : {plan.heading.chinese, plan.heading.english})
        width = std::max(width, HeadingWidth(*table.horizontalHeader(), heading));
    for (const QString& sample : plan.samples) width = std::max(width, CellWidth(table, sample));
    return width;
}

}  // namespace

int ApplyColumnWidths(QTableView& table, const std::vector<ColumnPlan>& plans) {
    // The total starts with both frame edges and the vertical scroll bar. This makes the returned
    // width fit every visible column beside the bar.
    int total = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
    for (size_t column = 0; column < plans.size(); ++column) {
        const int width = ColumnWidth(table, plans[column]);
        // Hidden columns are sized too, so they show at the right width later, but they are not
        // counted in the total.
        table.horizontalHeader()->resizeSection(static_cast<int>(column), width);
        if (!table.isColumnHidden(static_cast<int>(column))) total += width;
    }
    return total;
}

}  // namespace tovrin::gui
