// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/bus_log.h"

namespace tovrin {

// "FILE:LINE: reason" a line, for as many as the reader kept, and how many more there are.
std::string UnreadLinesText(const std::string& path, const BusLog& log, bool english);

}  // namespace tovrin
