// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app_icon.h"

namespace tovrin::gui {

QIcon AppIcon() {
    // Each size looks for its own PNG among the resources; Qt picks the best fitting one when
    // drawing.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tovrin-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace tovrin::gui
