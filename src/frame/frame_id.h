// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// An identifier as the user types it: hexadecimal, most significant digit first. The
// text is UTF-8; its length counts UTF-16 units and every pair of characters is read
// by HexPairToByte.
struct FrameId {
    std::string text;                // filled on the left with '0' to 8 characters
    std::array<uint8_t, 4> bytes{};  // least significant first
    uint32_t value = 0;
};

// Fails for an empty text or one longer than 8 characters. No range check: a
// standard frame may carry any 8-digit text.
std::optional<FrameId> ParseFrameId(std::string_view text);

}  // namespace tovrin
