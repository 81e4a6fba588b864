// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/checksum8.h"

#include <array>

namespace tovrin {
namespace {

using Crc8Table = std::array<uint8_t, 256>;

constexpr Crc8Table MakeTable(uint8_t polynomial) {
    Crc8Table table{};
    for (int byte = 0; byte < 256; ++byte) {
        uint8_t crc = static_cast<uint8_t>(byte);
        // Bits are taken MSB first: shift left, and xor the polynomial when the top bit was set.
        // Each entry is the CRC of that one byte, starting from zero.
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint8_t>((crc & 0x80) ? (crc << 1) ^ polynomial : crc << 1);
        table[static_cast<size_t>(byte)] = crc;
    }
    return table;
}

// Both tables are built at compile time.
constexpr Crc8Table TABLE_1D = MakeTable(0x1D);
constexpr Crc8Table TABLE_2F = MakeTable(0x2F);

uint8_t Crc(const Crc8Table& table, uint8_t crc, std::span<const uint8_t> bytes) {
    // Because the CRC is one byte wide, the register xored with the next byte indexes the table
    // directly.
    for (const uint8_t byte : bytes) crc = table[crc ^ byte];
    return crc;
}

}  // namespace

uint8_t Crc8(ChecksumAlgorithm algorithm, uint8_t init, uint8_t finalXor, std::span<const uint8_t> bytes) {
    const Crc8Table& table = algorithm == ChecksumAlgorithm::Crc8Poly2F ? TABLE_2F : TABLE_1D;
    // The start value seeds the register, and the final xor is applied after the last byte.
    return Crc(table, init, bytes) ^ finalXor;
}

uint8_t Checksum8(ChecksumAlgorithm algorithm, std::span<const uint8_t> bytes) {
    uint8_t value = 0;
    switch (algorithm) {
        case ChecksumAlgorithm::Xor:
            for (const uint8_t byte : bytes) value ^= byte;
            return value;
        case ChecksumAlgorithm::Sum:
            // The sum wraps modulo 256, so 0xF0 plus 0x20 gives 0x10.
            for (const uint8_t byte : bytes) value = static_cast<uint8_t>(value + byte);
            return value;
        case ChecksumAlgorithm::Crc8Poly1D:
        case ChecksumAlgorithm::Crc8Poly2F:
            // Both CRCs are taken from 0 with no final xor.
            return Crc8(algorithm, 0, 0, bytes);
    }
    // This is reached only for a value outside the enum, like ChecksumName's empty result.
    return value;
}

std::string_view ChecksumName(ChecksumAlgorithm algorithm) {
    switch (algorithm) {
        case ChecksumAlgorithm::Xor:
            return "xor";
        case ChecksumAlgorithm::Sum:
            return "sum";
        case ChecksumAlgorithm::Crc8Poly1D:
            return "crc8 0x1D";
        case ChecksumAlgorithm::Crc8Poly2F:
            return "crc8 0x2F";
    }
    return "";
}

}  // namespace tovrin
