// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include "app/signals_texts.h"

namespace tovrin::gui {

// A text of the Signals view in the window's language.
inline QString SignalsPick(bool english, SignalsText text) { return QString::fromUtf8(SignalsTextFor(text, english)); }

}  // namespace tovrin::gui
