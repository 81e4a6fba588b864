// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/j1939_id.h"

namespace tovrin {
namespace {

constexpr uint32_t PDU2_FIRST = 240;

uint32_t PduFormat(uint32_t pgn) { return pgn >> 8 & 0xFF; }

}  // namespace

J1939Id ReadJ1939Id(uint32_t id) {
    J1939Id fields;
    // Bits 26 to 28; bits 29 to 31 of the value are dropped.
    fields.priority = static_cast<uint8_t>(id >> 26 & 0x07);
    fields.source = static_cast<uint8_t>(id);
    const uint32_t pgn = id >> 8 & 0x3FFFF;  // extended data page, data page, PF, PS
    fields.toOne = PduFormat(pgn) < PDU2_FIRST;
    if (fields.toOne) {
        fields.destination = static_cast<uint8_t>(pgn);
        // The destination byte is cleared from the group number: 0x0EA12, with PDU format 0xEA,
        // reads as group 0x0EA00 to address 0x12.
        fields.pgn = pgn & 0x3FF00;
    } else {
        fields.pgn = pgn;
    }
    return fields;
}

uint32_t MakeJ1939Id(uint8_t priority, uint32_t pgn, uint8_t source, uint8_t destination) {
    uint32_t id = uint32_t{priority & 0x07u} << 26 | (pgn & 0x3FFFF) << 8 | source;
    // For PDU1 the low byte of the given group number is replaced by the destination; for PDU2 the
    // destination is ignored.
    if (PduFormat(pgn) < PDU2_FIRST) id = (id & ~0xFF00u) | uint32_t{destination} << 8;
    return id;
}

}  // namespace tovrin
