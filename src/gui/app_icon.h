// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QIcon>

namespace tovrin::gui {

// The program's icon, drawn at every size it is shown at: the title bar, the task
// switcher, the About box.
QIcon AppIcon();

}  // namespace tovrin::gui
