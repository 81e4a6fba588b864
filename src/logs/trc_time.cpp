// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/trc_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "logs/log_fields.h"

namespace tovrin {
namespace {

// The number of days between the day-count epoch and 1970-01-01.
constexpr double DAYS_BEFORE_1970 = 25569;  // from 1899-12-30
constexpr double SECONDS_PER_DAY = 86400;

// Wall-clock seconds as if the clock were UTC, and back through the local zone.
int64_t LocalWallSeconds(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return static_cast<int64_t>(timegm(&local));
}

// This is the reverse step. gmtime_r splits the wall-clock seconds into fields, and mktime reads
// them as local time, choosing daylight saving itself because tm_isdst is -1.
std::optional<int64_t> EpochOfWall(int64_t wallSeconds) {
    const auto wall = static_cast<std::time_t>(wallSeconds);
    std::tm day{};
    if (!gmtime_r(&wall, &day)) return std::nullopt;
    day.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&day);
    // A time before 1970, or a failure from mktime, is rejected.
    if (seconds < 0) return std::nullopt;
    return static_cast<int64_t>(seconds);
}

std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    // The count of digits must lie wholly inside the text, otherwise the result is nothing.
    const std::optional<uint64_t> value =
        at + count <= text.size() ? ParseDecimal(text.substr(at, count)) : std::nullopt;
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

std::string TrcStartDays(int64_t epochMicros) {
    const int64_t wall = LocalWallSeconds(static_cast<std::time_t>(epochMicros / 1'000'000));
    // The day count is the epoch offset plus wall-clock seconds, with the microseconds as a
    // fraction, divided by 86400. For example, a wall clock of 1970-01-02 00:00 gives
    // 25570.0000000000.
    const double days =
        DAYS_BEFORE_1970 +
        (static_cast<double>(wall) + static_cast<double>(epochMicros % 1'000'000) / 1e6) / SECONDS_PER_DAY;
    char text[32];
    // Ten decimals of a day resolve about 8.64 µs.
    std::snprintf(text, sizeof text, "%.10f", days);
    return text;
}

std::optional<int64_t> ParseTrcStartDays(std::string_view text) {
    // A trailing ';' after the value is tolerated.
    if (text.ends_with(';')) text.remove_suffix(1);
    const std::string copy(Trimmed(text));
    char* end = nullptr;
    const double days = std::strtod(copy.c_str(), &end);
    // The whole text must be one finite number between the 1970 day and 3e6 days. Leading text,
    // trailing text and NaN are all rejected.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(days) || days < DAYS_BEFORE_1970 ||
        days > 3e6)
        return std::nullopt;
    // The day fraction is rounded to wall-clock milliseconds. For example, 25569.5 gives
    // 43,200,000 ms, which is 12:00 on 1970-01-01 on the wall clock.
    const auto wallMillis = static_cast<int64_t>(std::llround((days - DAYS_BEFORE_1970) * SECONDS_PER_DAY * 1000));
    const std::optional<int64_t> seconds = EpochOfWall(wallMillis / 1000);
    if (!seconds) return std::nullopt;
    // The wall-clock seconds become epoch seconds through the local zone, and the leftover
    // milliseconds are added back as microseconds.
    return *seconds * 1'000'000 + wallMillis % 1000 * 1000;
}

std::string TrcStartText(int64_t epochMicros) {
    const auto seconds = static_cast<std::time_t>(epochMicros / 1'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[48];
    // The last field is the tenth of a millisecond. For example, 123,456 µs past the second prints
    // as ".123.4".
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d.%03d.%d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(epochMicros % 1'000'000 / 1000), static_cast<int>(epochMicros % 1000 / 100));
    return text;
}

std::optional<int64_t> ParseTrcStartText(std::string_view text) {
    text = Trimmed(text);
    // dd.mm.yyyy hh:mm:ss.mmm
    if (text.size() < 23 || text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
        text[19] != '.')
        return std::nullopt;
    const auto day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4),
               hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2),
               millis = Digits(text, 20, 3);
    // Each field is range-checked on its own. A second of 60 is let through for a leap second.
    if (!day || !month || !year || !hour || !minute || !second || !millis || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31 || *year < 1970 || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    local.tm_isdst = -1;
    // mktime reads the fields as local time, with daylight saving decided by tm_isdst = -1.
    const std::time_t seconds = std::mktime(&local);
    if (seconds < 0) return std::nullopt;
    // An optional fourth fraction digit after a further '.' adds tenths of a millisecond. For
    // example, ".123.4" adds 123,400 µs.
    const std::optional<int> tenth = text.size() > 24 && text[23] == '.' ? Digits(text, 24, 1) : std::nullopt;
    return static_cast<int64_t>(seconds) * 1'000'000 + *millis * 1000 + tenth.value_or(0) * 100;
}

}  // namespace tovrin
