// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

namespace tovrin::gui {

// The button that does the opposite of one that disables itself when pressed (Open
// and Close, Pause and Continue, Send multiple frames and Stop): the keyboard focus
// goes on there rather than to whatever control comes next.
std::optional<int> PartnerOf(int controlId);

}  // namespace tovrin::gui
