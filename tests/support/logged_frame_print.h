#pragma once
#include <ostream>

#include "logs/logged_frame.h"

namespace tovrin {

// Test failures show a logged frame as its candump line with direction.
void PrintTo(const LoggedFrame& logged, std::ostream* out);

}  // namespace tovrin
