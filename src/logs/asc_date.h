// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// An ASC log's date: "Fri Dec 11 14:03:27.045 2026", the local time of the moment
// with English names, to the millisecond.
std::string AscDateText(int64_t epochMicros);

// The moment a date text names, in microseconds since the epoch, read as local time.
// Takes what writers of the format put there: English or German names, with or without
// milliseconds, with or without "am"/"pm" before the year; the weekday is not checked.
std::optional<int64_t> ParseAscDate(std::string_view text);

}  // namespace tovrin
