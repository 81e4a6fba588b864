// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

#include "protocols/isotp_endpoint.h"

namespace tovrin {

// The identifiers OBD-II uses on CAN. 11 bits: requests to every ECU on 7DF, to ECU n on
// 7E0+n, answers on 7E8+n. 29 bits (normal fixed addressing): to every ECU on 18DB33F1,
// to ECU xx on 18DAxxF1, answers on 18DAF1xx.
inline constexpr uint32_t OBD_TO_EVERY_ECU = 0x7DF;
inline constexpr uint32_t OBD_TO_EVERY_ECU_29 = 0x18DB33F1;
inline constexpr uint32_t OBD_FIRST_REQUEST = 0x7E0;
inline constexpr uint32_t OBD_ANSWER_DISTANCE = 8;
inline constexpr uint32_t OBD_ECUS = 8;

// Normal fixed addressing: PDU format 0xDA to one node, 0xDB to all, with the target and
// source addresses in the two low bytes.
bool IsPhysicalFixed(uint32_t id);
bool IsFunctionalFixed(uint32_t id);
// The identifier the other way: target and source swapped.
uint32_t SwapAddresses(uint32_t id);

// Where a tester sends the flow control for an ECU's answer on `answer`: 7E8+n to 7E0+n,
// 18DAF1xx to 18DAxxF1; nothing for an identifier no ECU answers on.
std::optional<IsoTpEndpoint> ObdTesterFor(uint32_t answer, bool extended);

}  // namespace tovrin
