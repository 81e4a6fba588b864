// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "frame/can_frame.h"

namespace tovrin {

enum class Direction : uint8_t { Receive, Send };

// The words for a frame's direction, type and format, in the language chosen at the
// moment they are shown. Traffic records, the frame list and the selectors all take
// them from here.
std::string_view DirectionText(Direction direction, bool english);
std::string_view FrameTypeText(FrameType type, bool english);
// Sent frames and the frame-format selector say "Extended Frame"; received
// records have always said "Extended frame".
std::string_view FrameFormatText(FrameFormat format, Direction direction, bool english);

// The entries of the selectors and the frame list's drop-downs, in position order:
// standard/extended (the "Type" selector) and data/remote (the rows' "Format").
std::vector<std::string> FrameFormatEntries(bool english);
std::vector<std::string> FrameTypeEntries(bool english);

// The frame-type selector's position as a frame format; no selection is extended.
FrameFormat FrameFormatOfEntry(int frameTypeEntry);

}  // namespace tovrin
