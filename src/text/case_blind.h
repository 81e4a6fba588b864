// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace tovrin {

// Whether `part` stands somewhere in `text`, letters compared without their case.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

}  // namespace tovrin
