#include "gui/column_widths.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace tovrin::gui {
namespace {

int TextWidth(const QFontMetrics& font, const QString& text) { return font.horizontalAdvance(text); }

int ColumnWidth(const QTableView& table, const ColumnPlan& plan) {
    const QHeaderView& header = *table.horizontalHeader();
    const int headingMargins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 8;
    // The item delegate's margins on both sides, and the grid line.
    const int cellMargins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1) + 1;
    int width = std::max(plan.heading.chineseWidth, plan.heading.englishWidth);
    for (const char* heading : {plan.heading.chinese, plan.heading.english})
        width = std::max(width, TextWidth(header.fontMetrics(), QString::fromUtf8(heading)) + headingMargins);
    for (const QString& sample : plan.samples)
        width = std::max(width, TextWidth(table.fontMetrics(), sample) + cellMargins);
    return width;
}

}  // namespace

int ApplyColumnWidths(QTableView& table, const std::vector<ColumnPlan>& plans) {
    int total = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
    for (size_t column = 0; column < plans.size(); ++column) {
        const int width = ColumnWidth(table, plans[column]);
        table.horizontalHeader()->resizeSection(static_cast<int>(column), width);
        if (!table.isColumnHidden(static_cast<int>(column))) total += width;
    }
    return total;
}

}  // namespace tovrin::gui
