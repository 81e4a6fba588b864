// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/frame_texts.h"

#include <cstdio>

namespace tovrin {

// Hours, minutes and seconds are padded to two digits and milliseconds to three: 9, 5, 3 and 45
// give "09:05:03:045".
std::string TimeScaleText(const LocalTime& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", time.hour, time.minute, time.second, time.millisecond);
    return text;
}

std::string DataText(std::span<const uint8_t> bytes) {
    // Each nibble indexes this table: the byte 0x0A gives "0a".
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Three characters per byte; for example, {0x0A, 0xFF} gives "0a ff ", and no bytes give an
    // empty text.
    text.reserve(bytes.size() * 3);
    for (const uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
        text += ' ';
    }
    return text;
}

std::string ReceivedFrameIdText(uint32_t id) {
    // Eight digits and the terminator; any 32-bit value fits exactly.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    return text;
}

std::string SentFrameIdText(uint32_t id) {
    char text[9];
    // The same width as the received form, but with upper-case digits.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    return text;
}

}  // namespace tovrin
