// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/log_fields.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace tovrin {
namespace {

// Parses and formats the small fields of text logs. Every parser checks its length limit before
// looking at the digits, so no value can overflow, and returns nullopt rather than a partial
// result. The split functions refill the caller's vector with views into the line, which stay
// valid only as long as the line does.
constexpr size_t HEX_DIGITS_MAX = 8;
// At most 999 999 999 999 999 999, below 2^63, which is about 9.22e18.
constexpr size_t DECIMAL_DIGITS_MAX = 18;  // fits in 63 bits
// Twelve digits of seconds times a million, plus 999999, is exactly LOG_MICROS_MAX.
constexpr size_t SECONDS_DIGITS_MAX = 12;  // micros stay far from overflow
constexpr size_t FRACTION_DIGITS_MAX = 9;
constexpr size_t MICRO_DIGITS = 6;
constexpr size_t QUOTED_MAX = 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    const char lower = Lower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Logs hold millions of these: a plain loop, faster than the library's general parser.
std::optional<uint32_t> ParseHex(std::string_view digits) {
    // Eight digits of four bits each fill 32 bits exactly, so no shift loses a bit.
    if (digits.empty() || digits.size() > HEX_DIGITS_MAX) return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

std::optional<uint64_t> ParseDecimal(std::string_view digits) {
    if (digits.empty() || digits.size() > DECIMAL_DIGITS_MAX) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

std::optional<int64_t> ParseSecondsAsMicros(std::string_view text) {
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    // Without a dot the whole text is seconds; with one, "12." is refused below because the
    // fraction is empty.
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.size() > SECONDS_DIGITS_MAX || fraction.size() > FRACTION_DIGITS_MAX) return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
    // An empty whole part fails here, so ".5" is refused.
    const std::optional<uint64_t> seconds = ParseDecimal(whole);
    if (!seconds) return std::nullopt;
    int64_t micros = 0;
    // The fraction is padded with zeros to six digits: "0.0012" gives 001200, that is 1200
    // microseconds.
    for (size_t i = 0; i < MICRO_DIGITS; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (!IsDigit(c)) return std::nullopt;
        micros = micros * 10 + (c - '0');
    }
    // Digits seven to nine are checked but cut off, not rounded: "1.1234569" gives 1123456.
    if (!std::all_of(fraction.begin() + std::min(fraction.size(), MICRO_DIGITS), fraction.end(), IsDigit))
        return std::nullopt;
    return static_cast<int64_t>(*seconds) * 1'000'000 + micros;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (size_t i = 0; i < std::min(text.size(), QUOTED_MAX); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped as well, so every \x in a message marks an escaped byte.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            quoted += static_cast<char>(byte);
        } else {
            quoted += "\\x";
            AppendHexByte(quoted, byte);
        }
    }
    // When more than 40 bytes were cut off, the ellipsis goes inside the closing quote.
    return quoted + (text.size() > QUOTED_MAX ? "...\"" : "\"");
}

std::string SecondsText(int64_t micros) {
    char text[32];
    // For example, 1796997807045123 splits into 1796997807 and 45123, printed as
    // 1796997807.045123.
    std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, micros / 1'000'000, micros % 1'000'000);
    return text;
}

void AppendHexByte(std::string& text, uint8_t byte) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 0x0F];
}

// Only A to Z fold; every other byte must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    SplitWords(line, words);
    return words;
}

void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    // Leading, trailing and repeated spaces or tabs make no empty words, and a blank line gives
    // none.
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
}

std::vector<std::string_view> SplitCells(std::string_view line, char separator) {
    std::vector<std::string_view> cells;
    SplitCells(line, separator, cells);
    return cells;
}

void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& cells) {
    cells.clear();
    // Each separator adds one cell, so an empty line still yields one empty cell and "a," yields
    // two.
    for (size_t start = 0;;) {
        const size_t end = line.find(separator, start);
        cells.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace tovrin
