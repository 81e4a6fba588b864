// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/hex_pair.h"

namespace tovrin {
namespace {

int HexDigitValue(char16_t c) {
    // Only the low 8 bits count, so a character whose low byte is an ASCII digit reads as that
    // digit: U+0131 reads as '1'.
    const auto narrow = static_cast<uint8_t>(c);
    if (narrow >= '0' && narrow <= '9') return narrow - '0';
    if (narrow >= 'a' && narrow <= 'f') return narrow - 'a' + 10;
    if (narrow >= 'A' && narrow <= 'F') return narrow - 'A' + 10;
    return -1;
}

}  // namespace

uint8_t HexPairToByte(char16_t high, char16_t low) {
    const int h = HexDigitValue(high);
    if (h < 0) return 0;
    const int l = HexDigitValue(low);
    // Two digits make high times 16 plus low: 'a' then 'B' gives 10 * 16 + 11 = 187.
    return static_cast<uint8_t>(l < 0 ? h : h * 16 + l);
}

size_t HexPairDigits(char16_t high, char16_t low) {
    if (HexDigitValue(high) < 0) return 0;
    // Stops where HexPairToByte stops, so the count matches the digits that made the byte.
    return HexDigitValue(low) < 0 ? 1 : 2;
}

}  // namespace tovrin
