// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "records/local_time.h"

namespace tovrin {

// The texts of traffic records that are not words: times, data bytes, identifiers.

// Local time of day with milliseconds, e.g. 14:03:27:045.
std::string TimeScaleText(const LocalTime& time);
// Every byte as two lowercase hexadecimal digits and a space, also after the last.
std::string DataText(std::span<const uint8_t> bytes);
// A received identifier: its 32-bit value as eight lowercase hexadecimal digits.
std::string ReceivedFrameIdText(uint32_t id);
// A sent identifier: eight upper-case digits, as the send rows show theirs.
std::string SentFrameIdText(uint32_t id);

}  // namespace tovrin
