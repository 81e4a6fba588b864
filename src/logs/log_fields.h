// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// The small pieces log lines are made of. Every parser takes the whole text or
// nothing: no sign, no space, no digit too many.

// The latest moment a log line can hold: twelve digits of seconds, six of microseconds.
inline constexpr int64_t LOG_MICROS_MAX = 999'999'999'999'999'999;

// A hexadecimal digit's value, either case; -1 for any other character.
int HexDigitValue(char c);
// 1 to 8 hexadecimal digits, either case.
std::optional<uint32_t> ParseHex(std::string_view digits);
// 1 to 18 decimal digits.
std::optional<uint64_t> ParseDecimal(std::string_view digits);
// Seconds with an optional fraction of up to 9 digits ("12", "0.0012", "1796997807.045123"),
// as microseconds; digits beyond the sixth are dropped. At most LOG_MICROS_MAX.
std::optional<int64_t> ParseSecondsAsMicros(std::string_view text);

// Microseconds as seconds with all six fraction digits ("1796997807.045123"); never
// negative, as a log's times are not.
std::string SecondsText(int64_t micros);

// A piece of a line for a message, in double quotes: bytes that are not printable
// ASCII shown as \xNN, so a damaged file cannot steer the terminal; long texts cut.
std::string Quoted(std::string_view text);

// Two uppercase hexadecimal digits.
void AppendHexByte(std::string& text, uint8_t byte);

// Equal but for the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b);

// The words of a line between runs of spaces and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);
// The same into a list kept from line to line, which then needs no new memory.
void SplitWords(std::string_view line, std::vector<std::string_view>& words);
// The cells between the separators; "a,,b" has three.
std::vector<std::string_view> SplitCells(std::string_view line, char separator);
void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& cells);
// Without spaces and tabs at either end.
std::string_view Trimmed(std::string_view text);

}  // namespace tovrin
