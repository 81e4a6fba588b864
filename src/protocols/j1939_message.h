// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tovrin {

using Bytes = std::vector<uint8_t>;

// A J1939 parameter group: one frame's, or a transport session's put together.
struct J1939Message {
    int64_t firstMicros = 0;
    int64_t lastMicros = 0;
    uint8_t priority = 0;
    uint32_t pgn = 0;
    uint8_t source = 0;
    uint8_t destination = 0xFF;  // 0xFF: to all
    bool sent = false;
    bool transported = false;  // by the transport protocol (BAM or RTS/CTS)
    Bytes data;
    std::string error;  // a broken transfer: why; data holds what came

    bool Whole() const { return error.empty(); }
};

}  // namespace tovrin
