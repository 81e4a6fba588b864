// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tovrin {
class Profile;
}

namespace tovrin::gui {

// Where the main window opens: where it was when it last closed, kept in the window's
// own section of the settings file, else as large as it likes on its screen. Either
// way it lies inside the screen's available area, title bar included: where the window
// system tells the frame only once the window shows, it is placed again then.
void PlaceWindow(QWidget& window, const Profile& settings);
void RememberPlacement(const QWidget& window, const Profile& settings);

}  // namespace tovrin::gui
