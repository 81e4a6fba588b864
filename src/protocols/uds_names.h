// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// The ISO 14229 names of services, sub-functions, negative responses and the standard
// data identifiers.

// The service a request identifier asks for; nothing for one that is no UDS service.
std::optional<std::string_view> UdsServiceName(uint8_t sid);
// Whether the service's second byte is a sub-function whose bit 7 can suppress the
// positive response.
bool HasSuppressibleSubFunction(uint8_t sid);
// The sub-function's name (bit 7 cleared), or nothing when it has none here.
std::optional<std::string> UdsSubFunctionName(uint8_t sid, uint8_t subFunction);
// Always a text: reserved and manufacturer ranges are named as such.
std::string_view NegativeResponseName(uint8_t nrc);
// The standard identifiers F180..F19F.
std::optional<std::string_view> DataIdentifierName(uint16_t did);

}  // namespace tovrin
