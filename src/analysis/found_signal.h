// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "analysis/bit_field.h"

namespace tovrin {

// What discovery takes a field for; the first word of the signal's comment.
enum class FoundKind : uint8_t { Value, Counter, Checksum, Flag, Enum };

// A field discovery found in a message's frames, and why it thinks so.
struct FoundSignal {
    FoundKind kind = FoundKind::Value;
    BitField field;
    bool isSigned = false;
    int64_t minimum = 0;  // the raw values seen, read with the signedness found
    int64_t maximum = 0;
    std::string evidence;  // follows the kind word in the comment: "xor bytes 0-6"
};

// "value", "counter", "checksum", "flag", "enum".
const char* FoundKindName(FoundKind kind);

}  // namespace tovrin
