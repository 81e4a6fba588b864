#include "protocols/hex_text.h"

namespace tovrin {

void AppendHex(std::string& text, uint32_t value, int digits) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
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

}  // namespace tovrin
