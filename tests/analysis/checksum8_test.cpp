// SPDX-License-Identifier: GPL-3.0-or-later
// One-byte checksums: the CRC-8s against the catalogued check values of "123456789".
#include <gtest/gtest.h>

#include <string_view>

#include "analysis/checksum8.h"

namespace tovrin {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    // This views the text's characters as bytes without copying, so the text must outlive the
    // span; the literals used here do.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Checksum8, CrcsGiveTheCataloguedCheckValues) {
    struct Case {
        ChecksumAlgorithm algorithm;
        uint8_t init, finalXor, check;
    };
    const Case cases[] = {
        {ChecksumAlgorithm::Crc8Poly1D, 0xFF, 0xFF, 0x4B},  // the one road vehicles use
        {ChecksumAlgorithm::Crc8Poly1D, 0x00, 0x00, 0x37},
        {ChecksumAlgorithm::Crc8Poly2F, 0xFF, 0xFF, 0xDF},  // end-to-end protection's
        {ChecksumAlgorithm::Crc8Poly2F, 0x00, 0x00, 0x3E},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc8(c.algorithm, c.init, c.finalXor, Bytes("123456789")), c.check) << ChecksumName(c.algorithm);
        // Checksum8 takes no init or final XOR, so it is checked only in the cases where both are
        // zero.
        if (c.init == 0 && c.finalXor == 0) {
            EXPECT_EQ(Checksum8(c.algorithm, Bytes("123456789")), c.check);
        }
    }
}

TEST(Checksum8, XorAndSumOfTheBytes) {
    const uint8_t bytes[] = {0x12, 0x34, 0xF0, 0x0F};
    // Worked out, the XOR is 0xD9, and the sum 0x145 keeps its low byte, 0x45.
    EXPECT_EQ(Checksum8(ChecksumAlgorithm::Xor, bytes), 0x12 ^ 0x34 ^ 0xF0 ^ 0x0F);
    EXPECT_EQ(Checksum8(ChecksumAlgorithm::Sum, bytes), (0x12 + 0x34 + 0xF0 + 0x0F) & 0xFF);
}

}  // namespace
}  // namespace tovrin
