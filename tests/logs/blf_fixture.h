// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binary log files built byte by byte, as other writers lay them out.
#include <cstdint>
#include <string>
#include <vector>

namespace tovrin::test {

std::string BlfFileHeader(int year, int month, int day, int hour, int minute, int second, int millis);

// An object with a version 1 header (32 bytes) or a version 2 one (40 bytes).
std::string BlfObject(uint32_t type, const std::string& body, uint64_t stamp, uint32_t unit = 2, int version = 1);

// The body of a CAN message object (types 1 and 86).
std::string BlfCanBody(uint16_t channel, uint8_t flags, uint8_t lengthCode, uint32_t rawId, std::vector<uint8_t> data);
// CAN FD message objects: type 100 and type 101.
std::string BlfFdBody(uint16_t channel, uint8_t flags, uint8_t lengthCode, uint32_t rawId, uint8_t fdFlags,
                      std::vector<uint8_t> data);
std::string BlfFd64Body(uint8_t channel, uint8_t lengthCode, uint32_t rawId, uint32_t flags, uint8_t direction,
                        std::vector<uint8_t> data);

// A log container holding these bytes, zlib-compressed or stored, padded to four.
std::string BlfContainer(const std::string& data, bool zlib = true, int64_t claimedSizeChange = 0);

}  // namespace tovrin::test
