// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin::cli {

// Frames go to standard output in blocks (main makes it fully buffered); commands
// flush on a timer and at the end.
void Print(const std::string& text);
// Throws CommandFailure when standard output cannot take what was printed.
void FlushOutput();

}  // namespace tovrin::cli
