// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace tovrin {

// The pieces of a next-generation capture file its reader and writer share.
inline constexpr uint32_t PCAPNG_SECTION_HEADER = 0x0A0D0D0A;
inline constexpr uint32_t PCAPNG_BYTE_ORDER_MAGIC = 0x1A2B3C4D;
inline constexpr uint32_t PCAPNG_INTERFACE = 1;
inline constexpr uint32_t PCAPNG_ENHANCED_PACKET = 6;
inline constexpr uint16_t PCAPNG_OPTION_END = 0;
inline constexpr uint16_t PCAPNG_IF_NAME = 2;
inline constexpr uint16_t PCAPNG_IF_TSRESOL = 9;
inline constexpr uint16_t PCAPNG_EPB_FLAGS = 2;
inline constexpr uint8_t PCAPNG_MICROSECONDS = 6;                   // if_tsresol: 10^-6 s, also when it is absent
inline constexpr uint32_t PCAPNG_INBOUND = 1, PCAPNG_OUTBOUND = 2;  // the flags' direction bits

}  // namespace tovrin
