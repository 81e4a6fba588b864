// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "link/packet.h"

// "AA 55 10" -> {0xAA, 0x55, 0x10}
inline tovrin::Bytes HexBytes(std::string_view text) {
    tovrin::Bytes bytes;
    std::istringstream in{std::string(text)};
    // Tokens are split on whitespace, and each is read as base 16 and cut to its low 8 bits. A
    // token with no leading hex digit becomes 0.
    for (std::string pair; in >> pair;) bytes.push_back(static_cast<uint8_t>(std::strtoul(pair.c_str(), nullptr, 16)));
    return bytes;
}

// Turns a fixed-size settings packet into Bytes so it compares directly with HexBytes output.
inline tovrin::Bytes BytesOf(const tovrin::SettingsPacket& packet) { return {packet.begin(), packet.end()}; }
