// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace tovrin {

// The one-byte checksums frames commonly carry over some of their other bytes.
enum class ChecksumAlgorithm : uint8_t { Xor, Sum, Crc8Poly1D, Crc8Poly2F };

// The checksum's linear part: starting from 0 and with nothing xored at the end. A
// checksum with another start value or final xor (and a CRC over a constant prefix)
// differs from it by a constant for frames of one length.
uint8_t Checksum8(ChecksumAlgorithm algorithm, std::span<const uint8_t> bytes);

// "xor", "sum", "crc8 0x1D", "crc8 0x2F".
std::string_view ChecksumName(ChecksumAlgorithm algorithm);

// A CRC-8 with a start value and a final xor, as specifications give them.
uint8_t Crc8(ChecksumAlgorithm algorithm, uint8_t init, uint8_t finalXor, std::span<const uint8_t> bytes);

}  // namespace tovrin
