// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace tovrin {

// What UDS and OBD-II share: an answer's first byte is the request's service plus 0x40,
// a negative answer is 7F, the service and a code; bit 7 of a sub-function asks for no
// positive answer.
inline constexpr uint8_t ANSWER_OFFSET = 0x40;
inline constexpr uint8_t NEGATIVE_ANSWER = 0x7F;
inline constexpr uint8_t SUPPRESS_POSITIVE_BIT = 0x80;
inline constexpr uint8_t NRC_RESPONSE_PENDING = 0x78;

// The request's service an answer names, and whether it is negative and with what code.
struct ServiceAnswer {
    uint8_t sid = 0;
    bool negative = false;
    uint8_t nrc = 0;

    bool Pending() const { return negative && nrc == NRC_RESPONSE_PENDING; }
};

// The payload read as an answer; nothing when it is too short for one.
std::optional<ServiceAnswer> ReadServiceAnswer(std::span<const uint8_t> payload);

}  // namespace tovrin
