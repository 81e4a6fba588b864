// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <vector>

#include "cli/port_choice.h"
#include "protocols/diagnostic_request.h"

namespace tovrin::cli {

// The pad byte of the frames the diagnostic commands send.
inline constexpr uint8_t DIAGNOSTIC_PADDING = 0xCC;

// Makes sure the converter on the port answers, then sends each request in turn and
// prints every answer on a line ("7E8 ReadDataByIdentifier F190 VIN = ..."). Returns 0;
// throws CommandFailure when a request could not be sent, had no answer, or a broken or
// negative one (the last such failure; those before it are told on standard error), or
// on Ctrl+C.
using RequestMaker = std::function<DiagnosticRequest(const Bytes& request)>;
int AskEcus(const PortChoice& port, const std::vector<Bytes>& requests, const RequestMaker& make);

}  // namespace tovrin::cli
