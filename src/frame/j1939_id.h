// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace tovrin {

inline constexpr uint8_t J1939_GLOBAL_ADDRESS = 0xFF;
inline constexpr uint8_t J1939_NULL_ADDRESS = 0xFE;

// The fields of a 29-bit J1939 identifier. Below PDU format 240 the frame goes to one
// address, which is not part of its parameter group number; from 240 on it goes to all.
struct J1939Id {
    uint8_t priority = 0;
    uint32_t pgn = 0;
    uint8_t source = 0;
    uint8_t destination = J1939_GLOBAL_ADDRESS;
    bool toOne = false;  // PDU1: peer to peer
};

J1939Id ReadJ1939Id(uint32_t id);
// The identifier of a frame with these fields; the destination counts for PDU1 only.
uint32_t MakeJ1939Id(uint8_t priority, uint32_t pgn, uint8_t source, uint8_t destination = J1939_GLOBAL_ADDRESS);

}  // namespace tovrin
