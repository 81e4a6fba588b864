// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/found_signal.h"

namespace tovrin {

const char* FoundKindName(FoundKind kind) {
    switch (kind) {
        case FoundKind::Value:
            return "value";
        case FoundKind::Counter:
            return "counter";
        case FoundKind::Checksum:
            return "checksum";
        case FoundKind::Flag:
            return "flag";
        case FoundKind::Enum:
            return "enum";
    }
    // Reached only for a value outside the five enumerators, which the uint8_t underlying type can
    // hold; it falls back to the default kind's word.
    return "value";
}

}  // namespace tovrin
