// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>
#include <string>

#include "records/traffic_list.h"

namespace tovrin {

// Rows of the traffic list for the clipboard, in the order given, a line each.
// As candump lines, which can-utils reads back:
std::string RowsAsCandump(const TrafficList& list, std::span<const int> positions);
// As the list shows them, the columns between tabs:
std::string RowsAsText(const TrafficList& list, std::span<const int> positions);

}  // namespace tovrin
