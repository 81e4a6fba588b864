// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/blf_layout.h"

#include <ctime>

#include "logs/little_endian.h"

namespace tovrin {

std::string BlfSystemTime(int64_t epochMicros) {
    const auto seconds = static_cast<std::time_t>(epochMicros / 1'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::string bytes;
    // The fields are in this order: year, month counted from 1, weekday, day, hour, minute,
    // second, millisecond. Eight 16-bit fields make sixteen bytes.
    for (const int field : {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec, static_cast<int>(epochMicros % 1'000'000 / 1000)})
        AppendLittleEndian(bytes, static_cast<uint16_t>(field));
    return bytes;
}

std::optional<int64_t> BlfSystemTimeMicros(std::string_view bytes) {
    const auto field = [&](size_t i) { return static_cast<int>(LittleEndianAt<uint16_t>(bytes, 2 * i)); };
    // Field 2, the weekday, is never read or checked.
    const int year = field(0), month = field(1), day = field(3), hour = field(4), minute = field(5), second = field(6),
              millis = field(7);
    // Second 60 passes for a leap second; every other field must lie in its calendar range.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 60 || millis > 999)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // mktime decides summer time; a moment before the epoch, or a failure, gives nothing.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds < 0) return std::nullopt;
    return static_cast<int64_t>(seconds) * 1'000'000 + millis * 1000;
}

}  // namespace tovrin
