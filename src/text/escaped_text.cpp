// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/escaped_text.h"

#include <cstdio>

#include "text/utf.h"

namespace tovrin {
namespace {

void AppendEscape(std::string& out, const char* form, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, form, value);
    out += escape;
}

}  // namespace

std::string EscapedText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // A length of 0 means no well-formed sequence starts at i; that byte alone is escaped, and
        // the loop moves on by one so the next byte is judged afresh.
        const size_t length = Utf8SequenceLength(utf8, i);
        if (length == 0) {
            AppendEscape(out, "\\x%02X", byte);
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(out, "\\u%04X", byte);
        } else if (byte == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {  // U+0080..U+009F
            AppendEscape(out, "\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
        } else {
            // Printable ASCII and every other whole multi-byte character are copied byte for byte.
            out.append(utf8, i, length);
        }
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::string QuotedText(std::string_view utf8) {
    std::string quoted = "\"";
    // Quotes are escaped after EscapedText has run, so the backslash added before a quote is not
    // doubled again.
    for (const char c : EscapedText(utf8)) {
        if (c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace tovrin
