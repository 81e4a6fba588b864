// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frame_data.h"

#include <string>

#include "frame/hex_pair.h"
#include "text/utf.h"

namespace tovrin {

namespace {

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// A byte written with one digit ("1 2 3") has its separator right behind that digit,
// and the next byte's first digit where the pair rule expects a separator: the next
// byte then starts one character earlier. Any other text keeps the pair rule, so
// "5G 12" still gives 05 12. The next start never lies beyond the pair rule's.
size_t NextByteStart(const std::u16string& units, size_t at) {
    const bool oneDigit = HexPairDigits(units[at], units[at + 1]) == 1;
    const bool digitFollows = at + 2 < units.size() && IsHexDigit(units[at + 2]);
    return at + (oneDigit && digitFollows ? 2 : 3);
}

}  // namespace

std::optional<FrameData> ParseFrameData(std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    const size_t n = (units.size() + 1) / 3;
    if (n > 8) return std::nullopt;

    FrameData data;
    data.length = static_cast<uint8_t>(n);
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        data.bytes[i] = HexPairToByte(units[at], units[at + 1]);
        at = NextByteStart(units, at);
    }
    return data;
}

}  // namespace tovrin
