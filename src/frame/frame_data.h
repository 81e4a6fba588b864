// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tovrin {

// The data bytes of a frame as the user types them. The text is UTF-8; its length
// counts UTF-16 units and every pair of characters is read by HexPairToByte.
struct FrameData {
    uint8_t length = 0;              // 0..8
    std::array<uint8_t, 8> bytes{};  // beyond length: 0
};

// Pairs of characters, each followed by one separator that is never looked at; a text
// of L characters holds (L + 1) / 3 bytes. A byte written with a single digit ends at
// that digit ("1 2 3" holds 0x01 0x02). Fails above 8 bytes.
std::optional<FrameData> ParseFrameData(std::string_view text);

}  // namespace tovrin
