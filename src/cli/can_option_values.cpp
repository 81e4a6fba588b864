// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/can_option_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_error.h"
#include "config/bit_timing.h"

namespace tovrin::cli {
namespace {

// Folds only ASCII letters A to Z.
bool SameNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Produces messages such as "--type takes std|ext, not "x"".
[[noreturn]] void RefuseValue(std::string_view option, const std::string& known, std::string_view text) {
    throw UsageError(std::string(option) + " takes " + known + ", not \"" + std::string(text) + "\"");
}

// Joins the names with "|", as in "std|ext".
std::string Alternatives(std::span<const std::string_view> names) {
    std::string known;
    for (const std::string_view name : names) known += (known.empty() ? "" : "|") + std::string(name);
    return known;
}

// An exact, case-sensitive match whose index is the selector position: "ext" gives 1.
int PositionOf(std::string_view text, std::span<const std::string_view> names, std::string_view option) {
    const auto found = std::find(names.begin(), names.end(), text);
    if (found == names.end()) RefuseValue(option, Alternatives(names), text);
    return static_cast<int>(found - names.begin());
}

}  // namespace

int FrameTypeEntryOf(std::string_view text) { return PositionOf(text, FRAME_TYPE_NAMES, "--type"); }

int WorkModeEntryOf(std::string_view text) { return PositionOf(text, WORK_MODE_NAMES, "--mode"); }

// Unlike --type and --mode, case is ignored here; the first table entry that matches wins.
int StandardBitRateEntryOf(std::string_view text) {
    const auto found = std::find_if(STANDARD_BIT_RATES.begin(), STANDARD_BIT_RATES.end(),
                                    [&](const StandardBitRate& rate) { return SameNoCase(rate.text, text); });
    if (found == STANDARD_BIT_RATES.end()) {
        std::vector<std::string_view> texts;
        for (const StandardBitRate& rate : STANDARD_BIT_RATES) texts.push_back(rate.text);
        RefuseValue("--bitrate", Alternatives(texts), text);
    }
    return static_cast<int>(found - STANDARD_BIT_RATES.begin());
}

// "8:3:10" finds colons at 1 and 3 and gives bs1Entry 7, bs2Entry 2, prescaler 10.
CustomTiming CustomTimingOf(std::string_view text) {
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    // Fewer than two colons is refused here; a third colon ends up inside the PRESCALER text,
    // which ParseUnsigned then refuses.
    if (second == std::string_view::npos) RefuseValue("--custom", "BS1:BS2:PRESCALER", text);
    CustomTiming timing;
    // The text counts from 1 and the entry from 0, hence the minus one; the range is bounded by
    // the table's size.
    timing.bs1Entry = static_cast<uint8_t>(ParseUnsigned(text.substr(0, first), 1, BS1_ENTRY_TEXTS.size(), "BS1") - 1);
    timing.bs2Entry = static_cast<uint8_t>(
        ParseUnsigned(text.substr(first + 1, second - first - 1), 1, Bs2EntryTexts().size(), "BS2") - 1);
    timing.prescaler =
        static_cast<uint16_t>(ParseUnsigned(text.substr(second + 1), PRESCALER_MIN, PRESCALER_MAX, "PRESCALER"));
    return timing;
}

// "500kbps" loses "bps", then "k" sets the scale, leaving "500" for 500000; "83.333k" gives 83333
// after rounding.
uint32_t BitRateOf(std::string_view text, std::string_view option) {
    constexpr double LOWEST = 1000, HIGHEST = 12'000'000;
    std::string number(text);
    double scale = 1;
    // A suffix is stripped only when the text is longer than it, so a bare "bps" stays and fails
    // as a number.
    for (const std::string_view unit : {"bps", "bit/s"}) {
        if (number.size() > unit.size() &&
            SameNoCase(std::string_view(number).substr(number.size() - unit.size()), unit))
            number.erase(number.size() - unit.size());
    }
    if (!number.empty() && (number.back() == 'k' || number.back() == 'K')) scale = 1e3;
    // A lower-case "m" also means mega here, so "1m" is 1000000.
    if (!number.empty() && (number.back() == 'm' || number.back() == 'M')) scale = 1e6;
    if (scale != 1) number.pop_back();
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // Rounding comes before the range check, so "0.9995k" rounds to 1000 and is accepted.
    const double rate = std::round(value * scale);
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(rate) || rate < LOWEST ||
        rate > HIGHEST)
        throw UsageError(std::string(option) + " must be a bit rate from 1000 to 12000000 (500000, 500k, 1M), not \"" +
                         std::string(text) + "\"");
    return static_cast<uint32_t>(rate);
}

}  // namespace tovrin::cli
