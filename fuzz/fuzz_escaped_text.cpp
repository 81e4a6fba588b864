// SPDX-License-Identifier: GPL-3.0-or-later
// Text from any file, once escaped, prints as well-formed UTF-8 on one line, with no
// control character left to steer a terminal.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/escaped_text.h"
#include "text/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string escaped = tovrin::EscapedText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tovrin::IsValidUtf8(escaped)) __builtin_trap();
    for (size_t i = 0; i < escaped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(escaped[i]);
        if (byte < 0x20 || byte == 0x7F) __builtin_trap();
        // U+0080..U+009F; the text is well-formed, so a second byte follows C2.
        if (byte == 0xC2 && static_cast<unsigned char>(escaped[i + 1]) < 0xA0) __builtin_trap();
    }
    return 0;
}
