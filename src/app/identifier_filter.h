// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "frame/can_frame.h"

namespace tovrin {

// The filter that shows only the frames of this frame's identifier and format:
// "std and id == 0x123", "ext and id == 0x18DAF110".
std::string IdentifierFilter(const CanFrame& frame);

// The filter in force with this identifier's frames hidden as well.
std::string FilterHiding(std::string_view current, const CanFrame& frame);

}  // namespace tovrin
