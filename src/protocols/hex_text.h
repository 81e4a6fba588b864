#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tovrin {

// Uppercase hex digits, `digits` of them, most significant first.
void AppendHex(std::string& text, uint32_t value, int digits);
std::string HexText(uint32_t value, int digits);
// Every byte as two digits, without spaces.
std::string BytesHex(std::span<const uint8_t> bytes);

}  // namespace tovrin
