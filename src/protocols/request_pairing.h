// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "protocols/isotp_message.h"

namespace tovrin {

// How long a tester waits for an answer, and after each "response pending".
inline constexpr int64_t ANSWER_WAIT_MICROS = 2'000'000;
inline constexpr int64_t PENDING_WAIT_MICROS = 5'000'000;

// A request still owed an answer.
struct OpenRequest {
    int64_t micros = 0;
    IsoTpEndpoint from;
    std::optional<IsoTpEndpoint> to;
    bool functional = false;
    uint8_t sid = 0;
    bool suppressPositive = false;
    Bytes payload;
    uint32_t pendings = 0;  // "response pending" answers so far
    int64_t deadline = 0;
};

// Pairs the requests of testers with the answers of ECUs: an answer belongs to the
// last open request for its service sent to its sender (or to everyone), and a
// "response pending" keeps that request open longer.
class RequestPairing {
public:
    void Ask(const IsoTpMessage& request, uint8_t sid, bool suppressPositive);
    // The request the answer belongs to, if one is open. A final answer to a physical
    // request closes it; a functional one stays open for the other ECUs.
    std::optional<OpenRequest> Answer(const IsoTpMessage& answer, uint8_t sid, bool pending);
    // The physical requests whose time ran out without the answer they were owed.
    std::vector<OpenRequest> Expire(int64_t nowMicros);

private:
    std::vector<OpenRequest> m_open;
};

}  // namespace tovrin
