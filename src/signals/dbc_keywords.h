// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace tovrin {

// The words that begin DBC statements.
bool IsDbcKeyword(std::string_view word);

}  // namespace tovrin
