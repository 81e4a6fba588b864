// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/plot_number.h"

#include "signals/physical_text.h"

namespace tovrin::gui {

// Turns the shared shortest-number text into a QString for the plot's labels.
QString PlotNumberText(double value) { return QString::fromStdString(ShortestNumberText(value)); }

}  // namespace tovrin::gui
