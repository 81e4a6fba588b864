// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "protocols/j1939_message.h"

namespace tovrin {

inline constexpr uint32_t J1939_REQUEST = 0xEA00;
inline constexpr uint32_t J1939_ADDRESS_CLAIMED = 0xEE00;
inline constexpr uint32_t J1939_ACKNOWLEDGEMENT = 0xE800;

// One line about a parameter group: what the network-management and diagnostic groups
// say, the number and addresses of any other ("J1939 DM1 SA 0x00: SPN 110 FMI 0 ×3").
std::string J1939Summary(const J1939Message& message);

}  // namespace tovrin
