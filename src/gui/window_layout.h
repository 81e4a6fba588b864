// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <vector>

class QWidget;

namespace tovrin::gui {

// Places the control widgets: the traffic list with its tool rows on the left, the
// configuration groups and the eight send rows on the right, in a panel that scrolls
// where the screen is too short. Controls that are never shown stay out of the
// layout; the sample point goes beside the custom rate. Gives back the placed
// controls in reading order: the traffic column top to bottom, then the groups top
// to bottom, each left to right, then the send rows.
std::vector<int> LayOutWindow(QWidget& window, const std::map<int, QWidget*>& widgets, QWidget& samplePoint);

}  // namespace tovrin::gui
