// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/case_blind.h"

#include <algorithm>
#include <cctype>

namespace tovrin {

// std::search finds an empty part at text.begin(), so an empty part is found in any non-empty
// text, but not in an empty text, where begin equals end.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // Bytes pass through unsigned char because std::tolower does not accept negative values other
    // than EOF, and bytes above 0x7F would be negative as plain char.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace tovrin
