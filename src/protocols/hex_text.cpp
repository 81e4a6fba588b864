// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/hex_text.h"

namespace tovrin {

void AppendHex(std::string& text, uint32_t value, int digits) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // Nibbles are taken from the highest down. For example, 0x1A3 with 4 digits gives "01A3", and
    // higher nibbles beyond `digits` are dropped.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += DIGITS[(value >> shift) & 0xF];
}

std::string HexText(uint32_t value, int digits) {
    std::string text;
    AppendHex(text, value, digits);
    return text;
}

std::string BytesHex(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (const uint8_t byte : bytes) AppendHex(text, byte, 2);
    return text;
}

std::optional<std::string> PrintableText(std::span<const uint8_t> bytes) {
    size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == 0x00 || bytes[end - 1] == 0xFF || bytes[end - 1] == ' ')) --end;
    if (end == 0) return std::nullopt;
    std::string text;
    for (size_t i = 0; i < end; ++i) {
        // One byte outside 0x20 to 0x7E before the filler makes the whole value non-text.
        if (bytes[i] < 0x20 || bytes[i] > 0x7E) return std::nullopt;
        text += static_cast<char>(bytes[i]);
    }
    return text;
}

std::string ValueText(std::span<const uint8_t> bytes) {
    if (std::optional<std::string> text = PrintableText(bytes)) return *text;
    return BytesHex(bytes);
}

}  // namespace tovrin
