// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace tovrin::gui {

// A number as the plot writes it: the shortest text that reads back as the same value.
QString PlotNumberText(double value);

}  // namespace tovrin::gui
