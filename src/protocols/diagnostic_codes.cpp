// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/diagnostic_codes.h"

namespace tovrin {

std::optional<ServiceAnswer> ReadServiceAnswer(std::span<const uint8_t> payload) {
    if (payload.empty()) return std::nullopt;
    // A positive answer names its service by subtracting 0x40; for example, 0x62 names 0x22. A
    // negative answer needs 7F, the service and a code.
    if (payload[0] != NEGATIVE_ANSWER) return ServiceAnswer{static_cast<uint8_t>(payload[0] - ANSWER_OFFSET), false, 0};
    if (payload.size() < 3) return std::nullopt;
    return ServiceAnswer{payload[1], true, payload[2]};
}

}  // namespace tovrin
