// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/bit_field.h"

namespace tovrin {

// One message's frames as the two readings of their bytes, in arrival order: what
// discovery looks at.
struct WordSeries {
    std::vector<uint64_t> little;
    std::vector<uint64_t> big;
    uint8_t length = 0;  // the frames' data length

    void Add(uint64_t littleWord) {
        little.push_back(littleWord);
        big.push_back(__builtin_bswap64(littleWord));
    }
    size_t Size() const { return little.size(); }
    const std::vector<uint64_t>& Reading(ByteOrder order) const { return order == ByteOrder::Intel ? little : big; }
    // The positions whose bit is not the same in every frame.
    uint64_t VaryingPositions() const;
    // A field's value in frame i.
    uint64_t Value(const BitField& field, size_t i) const {
        return (Reading(field.order)[i] & field.Mask()) >> field.low;
    }
};

}  // namespace tovrin
