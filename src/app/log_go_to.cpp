// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/log_go_to.h"

#include <charconv>

#include "records/local_time.h"

namespace tovrin {
namespace {

constexpr int64_t MICROS_PER_SECOND = 1'000'000;
constexpr int64_t MICROS_PER_DAY = 86'400 * MICROS_PER_SECOND;

// Only spaces are trimmed; a tab or other blank makes the number or time fail to parse.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// All of the text as a number below `limit`.
std::optional<int64_t> Number(std::string_view text, int64_t limit) {
    int64_t value = 0;
    // from_chars accepts a leading minus sign, so negatives are rejected separately. Empty text,
    // trailing characters and values at or above limit also fail. For example, "60" with a limit
    // of 60 fails.
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc() || end != text.data() + text.size() || value < 0 || value >= limit)
        return std::nullopt;
    return value;
}

// "HH:MM:SS" with up to six digits of the second after a point or, as the traffic list
// writes it, a colon.
std::optional<int64_t> TimeOfDay(std::string_view text) {
    // Fields sit at fixed positions, so each needs two digits: "9:03:27" fails, while "09:03:27"
    // parses.
    if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    const auto hour = Number(text.substr(0, 2), 24), minute = Number(text.substr(3, 2), 60),
               second = Number(text.substr(6, 2), 60);
    if (!hour || !minute || !second) return std::nullopt;
    int64_t fraction = 0;
    if (text.size() > 8) {
        // A separator with nothing after it ("14:03:27.") leaves the digits empty, which Number
        // rejects.
        const std::string_view digits = text.substr(9);
        if ((text[8] != '.' && text[8] != ':') || digits.size() > 6) return std::nullopt;
        const auto value = Number(digits, MICROS_PER_SECOND);
        if (!value) return std::nullopt;
        fraction = *value;
        // The digits are scaled to microseconds as a decimal fraction: "045" is 45, which becomes
        // 45000, and "5" becomes 500000.
        for (size_t i = digits.size(); i < 6; ++i) fraction *= 10;
    }
    // For example, 14:03:27:045 gives (14·60+3)·60+27 = 50607 s, which is 50,607,045,000 µs.
    return ((*hour * 60 + *minute) * 60 + *second) * MICROS_PER_SECOND + fraction;
}

}  // namespace

std::optional<LogGoTo> ParseLogGoTo(std::string_view text) {
    text = Trim(text);
    // Any colon makes the text a time; text without one can only be a row number.
    if (text.find(':') != std::string_view::npos) {
        const auto micros = TimeOfDay(text);
        return micros ? std::optional<LogGoTo>(LogGoTo{std::nullopt, micros}) : std::nullopt;
    }
    const auto row = Number(text, INT64_MAX);
    // Rows count from 1 in the box, so 0 is rejected and "1" becomes row 0.
    if (!row || *row == 0) return std::nullopt;
    return LogGoTo{static_cast<uint64_t>(*row - 1), std::nullopt};
}

int64_t NextTimeOfDay(int64_t fromEpochMicros, int64_t microsOfDay) {
    const LocalTime from = LocalTimeAt(fromEpochMicros);
    // The remainder is made non-negative, so an epoch before 1970 still yields a fraction from 0
    // to 999999.
    const int64_t fraction = ((fromEpochMicros % MICROS_PER_SECOND) + MICROS_PER_SECOND) % MICROS_PER_SECOND;
    const int64_t fromOfDay = ((from.hour * 60 + from.minute) * 60 + from.second) * MICROS_PER_SECOND + fraction;
    int64_t target = fromEpochMicros + (microsOfDay - fromOfDay);
    // A time earlier in the day than the start moves to the next day. From 23:00, asking for 01:00
    // gives a difference of −22 h, plus 24 h, which lands 2 h later.
    if (target < fromEpochMicros) target += MICROS_PER_DAY;
    return target;
}

}  // namespace tovrin
