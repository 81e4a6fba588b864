// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

#include <QSize>

class QWidget;

namespace tovrin::gui {

// Asks the size of a picture to draw, `size` offered; none when the user cancels.
std::optional<QSize> AskPictureSize(QWidget* parent, QSize size, bool english);

}  // namespace tovrin::gui
