// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMessageBox;

namespace tovrin::gui {

// A box whose text has more lines than a screen can show keeps its first line, which
// sums the text up, and shows the lines after it in a scrolling area, so that the box
// and its buttons stay on the screen. A short text stays as it is.
void ScrollLongText(QMessageBox& box);

}  // namespace tovrin::gui
