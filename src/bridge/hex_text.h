// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin::bridge {

// 1 to 8 hexadecimal digits of either case; nothing for any other text.
std::optional<uint32_t> ParseHexDigits(std::string_view digits);

// The low `digits` hexadecimal digits of the value, upper case.
void AppendHex(std::string& text, uint32_t value, int digits);

}  // namespace tovrin::bridge
