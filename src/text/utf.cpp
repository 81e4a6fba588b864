// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/utf.h"

namespace tovrin {
namespace {

// Decodes one code point at s[i], advancing i. Malformed bytes decode as U+FFFD.
char32_t DecodeOne(std::string_view s, size_t& i, bool& ok) {
    // i moves past the lead byte before any check, so each call advances at least one byte and the
    // callers' loops always end.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    ok = true;
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        // A lone continuation byte (0x80..0xBF) or a byte from 0xF8 up takes this branch.
        ok = false;
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // A missing or wrong continuation byte is not consumed, so the caller resumes at it: E2 41
        // yields U+FFFD and then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            ok = false;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Each length has a smallest code point it may carry, which rejects overlong forms: C0 80
    // decodes to 0, below 0x80, so it is malformed; values past U+10FFFF and surrogates fail too.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        return 0xFFFD;
    }
    return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        bool ok;
        const char32_t cp = DecodeOne(utf8, i, ok);
        // Malformed bytes arrive as U+FFFD and take the else branch. For U+1F600, cp - 0x10000 =
        // 0xF600, giving units 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Only a high surrogate directly followed by a low one forms a pair; ++i then steps past
        // the low unit.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Counts the units Utf8ToUtf16 would produce, without building them; each malformed stretch counts
// as the single unit of its U+FFFD.
size_t Utf16Length(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        bool ok;
        n += DecodeOne(utf8, i, ok) >= 0x10000 ? 2 : 1;
    }
    return n;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        bool ok;
        DecodeOne(bytes, i, ok);
        if (!ok) return false;
    }
    return true;
}

// For a malformed start the caller gets 0, not the number of bytes DecodeOne passed over, and
// chooses for itself how far to move.
size_t Utf8SequenceLength(std::string_view bytes, size_t i) {
    const size_t start = i;
    bool ok;
    DecodeOne(bytes, i, ok);
    return ok ? i - start : 0;
}

}  // namespace tovrin
