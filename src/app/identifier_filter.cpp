// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/identifier_filter.h"

#include <cstdio>

namespace tovrin {

std::string IdentifierFilter(const CanFrame& frame) {
    char text[40];
    // Extended identifiers print as eight hex digits and standard ones as three: 0x1A5 gives "std
    // and id == 0x1A5".
    if (frame.extended())
        std::snprintf(text, sizeof text, "ext and id == 0x%08X", BusIdentifier(frame));
    else
        std::snprintf(text, sizeof text, "std and id == 0x%03X", BusIdentifier(frame));
    return text;
}

std::string FilterHiding(std::string_view current, const CanFrame& frame) {
    const std::string hidden = "not (" + IdentifierFilter(frame) + ")";
    // Only spaces are trimmed. A blank filter yields the bare "not (...)", while " a " yields "(a)
    // and not (...)".
    const size_t first = current.find_first_not_of(' ');
    if (first == std::string_view::npos) return hidden;
    const size_t last = current.find_last_not_of(' ');
    return "(" + std::string(current.substr(first, last - first + 1)) + ") and " + hidden;
}

}  // namespace tovrin
