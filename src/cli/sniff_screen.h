// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/sniffer_state.h"

namespace tovrin::cli {

// What the sniffer's full-screen view shows, drawn over the last picture in place: a
// head line, a row per identifier (its latest bytes, those with bits changed in the
// last second in reverse video, count, rate and cycle time) as many as fit, and the
// keys at the bottom. Every line ends by clearing the rest of it, so nothing of the
// last picture stays.
std::string SniffScreen(const std::vector<SnifferRow>& rows, SnifferOrder order, bool notched, int lines);

// The terminal sequences around the view: its own screen with the cursor hidden, and
// back to the screen as it was.
inline constexpr const char* SNIFF_SCREEN_ENTER = "\x1b[?1049h\x1b[?25l";
inline constexpr const char* SNIFF_SCREEN_LEAVE = "\x1b[?25h\x1b[?1049l";

}  // namespace tovrin::cli
