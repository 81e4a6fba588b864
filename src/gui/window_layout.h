// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <vector>

class QWidget;

namespace tovrin::gui {

// The control widgets in two parts the window places: the traffic list with its tool
// rows and the bus state; the configuration groups and the eight send rows, in a panel
// that scrolls where the screen is too short. Controls that are never shown stay out
// of both; the sample point goes beside the custom rate. Each part comes with its
// placed controls in reading order: the traffic column top to bottom; the groups top
// to bottom, each left to right, then the send rows.
struct WindowParts {
    QWidget* traffic;
    QWidget* busState;  // below the list, but the converter's
    QWidget* converter;
    std::vector<int> trafficOrder;
    std::vector<int> converterOrder;
};
WindowParts LayOutWindow(const std::map<int, QWidget*>& widgets, QWidget& samplePoint);

}  // namespace tovrin::gui
