// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

namespace tovrin::test {

struct GeneratedDbcShape {
    int messages = 200;
    int signalsPerMessage = 8;
    uint64_t seed = 1;
};

// A valid DBC text of random messages: standard and extended identifiers, Intel and
// Motorola signals of 1-64 bits, signed and scaled ones, value tables, comments and
// cycle times; every fourth message is multiplexed, its multiplexor written last.
std::string GenerateDbc(const GeneratedDbcShape& shape);

}  // namespace tovrin::test
