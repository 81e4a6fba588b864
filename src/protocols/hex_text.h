// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tovrin {

// Uppercase hex digits, `digits` of them, most significant first.
void AppendHex(std::string& text, uint32_t value, int digits);
std::string HexText(uint32_t value, int digits);
// Every byte as two digits, without spaces.
std::string BytesHex(std::span<const uint8_t> bytes);
// The bytes as text when they are printable ASCII, filler bytes (00, FF, spaces) at
// the end left out; nothing when they are not, or are filler alone.
std::optional<std::string> PrintableText(std::span<const uint8_t> bytes);
// A value for a summary: its text when printable, else its hex.
std::string ValueText(std::span<const uint8_t> bytes);

}  // namespace tovrin
