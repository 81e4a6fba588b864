// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// A trace file's start: ";$STARTTIME=" days since 1899-12-30 on the local wall clock,
// to about a millisecond, and the human comment "dd.mm.yyyy hh:mm:ss.mmm[.u]".
std::string TrcStartDays(int64_t epochMicros);
std::optional<int64_t> ParseTrcStartDays(std::string_view text);  // to the millisecond
std::string TrcStartText(int64_t epochMicros);
std::optional<int64_t> ParseTrcStartText(std::string_view text);

}  // namespace tovrin
