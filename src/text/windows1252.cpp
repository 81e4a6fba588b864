// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/windows1252.h"

#include <array>

#include "text/utf.h"

namespace tovrin {
namespace {

// 0x80-0x9F; 0xA0-0xFF are the Latin-1 code points themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes below 0x80 stay ASCII, and 0xA0..0xFF map to the Latin-1 code point of the same value: B0
// gives U+00B0.
char16_t Windows1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

}  // namespace

std::string Utf8OrWindows1252ToUtf8(std::string_view bytes) {
    // Input that is valid UTF-8 as a whole is returned as it is, so no byte of it is ever read as
    // Windows-1252.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (size_t i = 0; i < bytes.size();) {
        if (const size_t n = Utf8SequenceLength(bytes, i)) {
            out.append(bytes, i, n);
            i += n;
        } else {
            // Only the one byte at i is read as Windows-1252: B0 43 ("°C") gives C2 B0, then the
            // well-formed 'C'. No table entry is a surrogate, so each converts to one whole
            // character.
            const char16_t c = Windows1252CodePoint(static_cast<unsigned char>(bytes[i++]));
            out += Utf16ToUtf8(std::u16string_view(&c, 1));
        }
    }
    return out;
}

}  // namespace tovrin
