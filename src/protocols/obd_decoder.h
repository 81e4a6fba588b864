// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocols/isotp_message.h"

namespace tovrin {

// One parameter of a mode 01/02 answer.
struct ObdValue {
    uint8_t pid = 0;
    std::string name;
    std::optional<double> value;  // none: not a number (bitmaps, status, unknown PIDs)
    std::string unit;
    std::string text;  // "engine speed = 1725.5 rpm"
};

// One OBD-II message, decoded.
struct ObdMessage {
    bool answer = false;
    uint8_t mode = 0;           // the request's mode, in its answers too
    std::vector<uint8_t> pids;  // asked for, or answered
    std::vector<ObdValue> values;
    std::vector<std::string> dtcs;  // "P0301"
    std::optional<std::string> vin;
    std::vector<std::string> calibrationIds;
    std::optional<uint8_t> nrc;  // a negative answer's code
    std::string text;
};

// Whether the payload's first byte is an OBD-II request (modes 01..0A), answer
// (41..4A) or a negative answer to one.
bool IsObdPayload(std::span<const uint8_t> payload);
std::optional<ObdMessage> DecodeObd(std::span<const uint8_t> payload);

// Two bytes as a fault code: "01 33" -> P0133, "C1 23" -> U0123.
std::string ObdDtcText(uint8_t high, uint8_t low);

}  // namespace tovrin
