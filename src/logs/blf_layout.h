// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// The binary logging format's pieces that its reader and writer share.
inline constexpr std::string_view BLF_FILE_SIGNATURE = "LOGG";
inline constexpr std::string_view BLF_OBJECT_SIGNATURE = "LOBJ";
inline constexpr size_t BLF_FILE_HEADER_SIZE = 144;
inline constexpr size_t BLF_BASE_HEADER_SIZE = 16;
inline constexpr size_t BLF_CONTAINER_HEADER_SIZE = 32;
inline constexpr size_t BLF_TIMESTAMP_AT = 24;  // in every header version with a time stamp
inline constexpr size_t BLF_FLAGS_AT = 16;
inline constexpr size_t BLF_V1_HEADER_SIZE = 32;

enum BlfObjectType : uint32_t {
    BLF_CAN_MESSAGE = 1,
    BLF_CAN_ERROR = 2,
    BLF_LOG_CONTAINER = 10,
    BLF_CAN_ERROR_EXT = 73,
    BLF_CAN_MESSAGE2 = 86,
    BLF_CAN_FD_MESSAGE = 100,
    BLF_CAN_FD_MESSAGE_64 = 101,
    BLF_CAN_FD_ERROR_64 = 104,
};

inline constexpr uint32_t BLF_TIME_10_MICROS = 1;
inline constexpr uint32_t BLF_TIME_NANOS = 2;
inline constexpr uint16_t BLF_STORED = 0;
inline constexpr uint16_t BLF_ZLIB = 2;

// Flags of a CAN message object.
inline constexpr uint8_t BLF_TX = 0x01;
inline constexpr uint8_t BLF_REMOTE = 0x80;
inline constexpr uint32_t BLF_EXTENDED_ID = 0x80000000;

// A file's start time, "SYSTEMTIME": eight 16-bit fields of the local wall clock, to
// the millisecond.
std::string BlfSystemTime(int64_t epochMicros);
std::optional<int64_t> BlfSystemTimeMicros(std::string_view sixteenBytes);

}  // namespace tovrin
