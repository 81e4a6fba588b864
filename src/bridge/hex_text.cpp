// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/hex_text.h"

namespace tovrin::bridge {

// Eight digits at most, so the value always fits in 32 bits: "FFFFFFFF" gives 0xFFFFFFFF, and nine
// digits give nothing.
std::optional<uint32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: "1A" gives 0x1, then 0x1A, which is
        // 26.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// Digits above the count asked for are dropped: 0x1234 with 2 digits gives "34". A count of 0 or
// less appends nothing.
void AppendHex(std::string& text, uint32_t value, int digits) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += DIGITS[(value >> shift) & 0xF];
}

}  // namespace tovrin::bridge
