// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <ostream>

#include "frame/frame_event.h"

namespace tovrin {

// Test failures show a logged frame as its candump line with direction.
void PrintTo(const FrameEvent& logged, std::ostream* out);

}  // namespace tovrin
