// SPDX-License-Identifier: GPL-3.0-or-later
// The window's place in a damaged settings file: read without fault, and what reads
// back is written the same way again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/window_place.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<tovrin::WindowPlace> place = tovrin::ParseWindowPlace(text);
    if (!place) return 0;
    if (place->width <= 0 || place->height <= 0) __builtin_trap();
    if (tovrin::ParseWindowPlace(tovrin::FormatWindowPlace(*place)) != place) __builtin_trap();
    return 0;
}
