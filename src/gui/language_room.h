// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>

class QWidget;

namespace tovrin::gui {

// A control sized for the caption of one language would grow or shrink at a language
// switch and push the controls beside it. Gives every captioned control, and every
// selector whose entries are translated, room for the larger of its two languages.
void ReserveRoomForBothLanguages(const std::map<int, QWidget*>& widgets);

}  // namespace tovrin::gui
