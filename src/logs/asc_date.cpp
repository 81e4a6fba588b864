// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/asc_date.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "logs/log_fields.h"

namespace tovrin {
namespace {

// Fixed names: readers of the format expect English whatever the locale says.
constexpr std::array<std::string_view, 7> DAYS{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed like tm_mon, with 0 for January, which is also what MonthOf returns.
constexpr std::array<std::string_view, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Writers on German systems put the local names there: the ones that differ.
constexpr std::array<std::pair<std::string_view, int>, 6> GERMAN_MONTHS{
    {{"M\xC3\xA4r", 2}, {"M\xE4r", 2}, {"Mrz", 2}, {"Mai", 4}, {"Okt", 9}, {"Dez", 11}}};
// The years a date text may name; mktime must still place the moment at or after the epoch.
constexpr int YEAR_MIN = 1970, YEAR_MAX = 9999;

// English names are tried before the German ones. Both tables give the month as a tm_mon index, so
// "Okt" yields 9.
std::optional<int> MonthOf(std::string_view name) {
    for (size_t i = 0; i < MONTHS.size(); ++i)
        if (SameLetters(name, MONTHS[i])) return static_cast<int>(i);
    for (const auto& [german, month] : GERMAN_MONTHS)
        if (SameLetters(name, german)) return month;
    return std::nullopt;
}

// Writers disagree on the 12-hour clock: some write "pm" after a 24-hour time.
// pm moves 1..11 to the afternoon, 12 am is midnight; any other hour stands.
int TwentyFourHour(int hour, bool pm) {
    // For example, 3 pm gives 15, 14 pm stays 14, 12 pm stays 12, 12 am gives 0 and 0 pm stays 0.
    if (pm) return hour >= 1 && hour <= 11 ? hour + 12 : hour;
    return hour == 12 ? 0 : hour;
}

// The comparison is unsigned, so min and max must not be negative. A value that does not parse, or
// falls outside [min, max], gives nothing.
std::optional<int> NumberIn(std::string_view digits, int min, int max) {
    const std::optional<uint64_t> value = ParseDecimal(digits);
    if (!value || *value < static_cast<uint64_t>(min) || *value > static_cast<uint64_t>(max)) return std::nullopt;
    return static_cast<int>(*value);
}

// "14:03:27" or "14:03:27.045": the time of day into `day`, the fraction as microseconds.
std::optional<int64_t> ReadTimeOfDay(std::string_view text, std::tm& day) {
    // The length test makes indices 2 and 5 and the substring from 6 valid before any of them is
    // read.
    if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    const auto hour = NumberIn(text.substr(0, 2), 0, 23), minute = NumberIn(text.substr(3, 2), 0, 59);
    const std::optional<int64_t> seconds = ParseSecondsAsMicros(text.substr(6));
    // The bound is below 61 seconds, so a leap second such as 60.5 passes. "27.045" gives 27045000
    // microseconds, tm_sec 27 and a fraction of 45000.
    if (!hour || !minute || !seconds || *seconds >= 61'000'000) return std::nullopt;
    day.tm_hour = *hour;
    day.tm_min = *minute;
    day.tm_sec = static_cast<int>(*seconds / 1'000'000);
    return *seconds % 1'000'000;
}

}  // namespace

std::string AscDateText(int64_t epochMicros) {
    const std::time_t seconds = static_cast<std::time_t>(epochMicros / 1'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // The views in DAYS and MONTHS cover string literals, so data() ends in the terminator that %s
    // needs; % 7 and % 12 keep the indices inside the tables. For the milliseconds, 1234567
    // microseconds gives 234.
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d.%03d %d",
                  DAYS[static_cast<size_t>(local.tm_wday % 7)].data(),
                  MONTHS[static_cast<size_t>(local.tm_mon % 12)].data(), local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(epochMicros % 1'000'000 / 1000), local.tm_year + 1900);
    return text;
}

std::optional<int64_t> ParseAscDate(std::string_view text) {
    std::vector<std::string_view> words = SplitWords(text);
    // An "am" or "pm" before the year moves to the end, so word 4 is always the year: "Fri Dec 11
    // 02:03:27 pm 2026" becomes Fri Dec 11 02:03:27 2026 pm.
    if (words.size() == 6 && (SameLetters(words[4], "am") || SameLetters(words[4], "pm"))) {
        const bool pm = SameLetters(words[4], "pm");
        words.erase(words.begin() + 4);
        words.push_back(pm ? "pm" : "am");
    }
    // Five words, or six with a trailing one; the weekday in word 0 is never looked at.
    if (words.size() != 5 && words.size() != 6) return std::nullopt;
    std::tm day{};
    const std::optional<int> month = MonthOf(words[1]);
    const std::optional<int> monthDay = NumberIn(words[2], 1, 31);
    const std::optional<int> year = NumberIn(words[4], YEAR_MIN, YEAR_MAX);
    const std::optional<int64_t> fraction = ReadTimeOfDay(words[3], day);
    if (!month || !monthDay || !year || !fraction) return std::nullopt;
    // When the marker was moved, word 5 is the lowercase literal pushed above, so the exact
    // comparison matches whatever case the text used. Any other sixth word takes the am rule.
    if (words.size() == 6) day.tm_hour = TwentyFourHour(day.tm_hour, words[5] == "pm");
    day.tm_mon = *month;
    day.tm_mday = *monthDay;
    day.tm_year = *year - 1900;
    // Lets mktime decide whether summer time applies on that day.
    day.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&day);
    if (seconds < 0) return std::nullopt;  // also mktime's failure
    // Whole seconds come from mktime, then the fraction read from the seconds field is added.
    return static_cast<int64_t>(seconds) * 1'000'000 + *fraction;
}

}  // namespace tovrin
