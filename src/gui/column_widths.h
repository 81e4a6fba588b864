// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include <QStringList>

#include "app/captions.h"

class QTableView;

namespace tovrin::gui {

// A column as the lists show it: its headings and widths in both languages, and
// texts of the widest kind its cells hold.
struct ColumnPlan {
    Heading heading;
    QStringList samples;
};

// Gives every planned column the width of the captions table in either language, or
// more where a heading or a sample would not fit at the font in use, so that no
// language switch moves a column. Gives back the width that shows every column.
int ApplyColumnWidths(QTableView& table, const std::vector<ColumnPlan>& plans);

}  // namespace tovrin::gui
