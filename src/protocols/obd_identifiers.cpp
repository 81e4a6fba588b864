// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/obd_identifiers.h"

namespace tovrin {
namespace {

// The tester's own address in 29-bit identifiers; an ECU's answer carries it as its target byte.
constexpr uint32_t TESTER_ADDRESS = 0xF1;

}  // namespace

bool IsPhysicalFixed(uint32_t id) { return (id & 0x03FF0000) == 0x00DA0000; }
bool IsFunctionalFixed(uint32_t id) { return (id & 0x03FF0000) == 0x00DB0000; }
// Keeps the top two bytes and swaps the two low ones, so 18DAF110 becomes 18DA10F1.
uint32_t SwapAddresses(uint32_t id) { return (id & 0xFFFF0000) | (id & 0xFF) << 8 | (id >> 8 & 0xFF); }

std::optional<IsoTpEndpoint> ObdTesterFor(uint32_t answer, bool extended) {
    if (!extended) {
        const uint32_t first = OBD_FIRST_REQUEST + OBD_ANSWER_DISTANCE;
        // Only 7E8..7EF are answers; 7EA, for example, maps back to request identifier 7E2.
        if (answer < first || answer >= first + OBD_ECUS) return std::nullopt;
        return IsoTpEndpoint{answer - OBD_ANSWER_DISTANCE, false, std::nullopt};
    }
    if (!IsPhysicalFixed(answer) || (answer >> 8 & 0xFF) != TESTER_ADDRESS) return std::nullopt;
    return IsoTpEndpoint{SwapAddresses(answer), true, std::nullopt};
}

}  // namespace tovrin
