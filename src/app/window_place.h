// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// Where the main window was when it closed: its frame's top left corner and the size
// inside the frame. The settings file keeps it as four decimal numbers,
// "left top width height".
struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowPlace&) const = default;
};

// Nothing for a text that is not exactly four numbers with a positive size.
std::optional<WindowPlace> ParseWindowPlace(std::string_view text);
std::string FormatWindowPlace(const WindowPlace& place);

}  // namespace tovrin
