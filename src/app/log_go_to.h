// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tovrin {

// Where the Log view's Go to box asks to go: a row as the No column counts it (from 1),
// or a local time of day as the Time column shows it ("14:03:27", "14:03:27:045", "14:03:27.045123").
struct LogGoTo {
    std::optional<uint64_t> row;  // from 0
    std::optional<int64_t> microsOfDay;
};

// Nothing when the text is neither.
std::optional<LogGoTo> ParseLogGoTo(std::string_view text);

// The first moment at or after `fromEpochMicros` whose local time of day is the one given:
// a log that runs past midnight finds the time on its next day.
int64_t NextTimeOfDay(int64_t fromEpochMicros, int64_t microsOfDay);

}  // namespace tovrin
