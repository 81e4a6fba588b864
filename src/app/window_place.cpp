// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_place.h"

#include <array>
#include <charconv>

namespace tovrin {

std::optional<WindowPlace> ParseWindowPlace(std::string_view text) {
    std::array<int, 4> numbers{};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != ' ') return std::nullopt;
            ++at;
        }
        // from_chars takes a leading minus but no plus and no leading space, so exactly one space
        // must separate the numbers. "10 20 800 600" parses; "10  20 800 600" fails at the second
        // number, and an out-of-range number fails too.
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc{}) return std::nullopt;
        at = next;
    }
    const auto [left, top, width, height] = numbers;
    // Anything after the fourth number, even a trailing space or newline, is refused, as is a zero
    // or negative size. The corner may be negative.
    if (at != end || width <= 0 || height <= 0) return std::nullopt;
    return WindowPlace{left, top, width, height};
}

std::string FormatWindowPlace(const WindowPlace& place) {
    return std::to_string(place.left) + ' ' + std::to_string(place.top) + ' ' + std::to_string(place.width) + ' ' +
           std::to_string(place.height);
}

}  // namespace tovrin
