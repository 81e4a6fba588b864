// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "gui/column_widths.h"

namespace tovrin::gui {

// The columns of the window's three lists, each with the widest texts it shows in
// either language: eight-digit identifiers, the longest entry, full data.
std::vector<ColumnPlan> TrafficColumns();
std::vector<ColumnPlan> FrameListColumns();
std::vector<ColumnPlan> ReceiveIdColumns();

}  // namespace tovrin::gui
