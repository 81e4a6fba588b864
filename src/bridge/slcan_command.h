// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>

#include "frame/can_frame.h"

namespace tovrin::bridge {

enum class SlcanOp {
    SetBitRate,     // S0..S9
    Open,           // O: normal mode
    OpenListening,  // L: silent mode
    Close,          // C
    Send,           // t T r R
    ReadStatus,     // F
    Version,        // V
    VersionDetail,  // v
    SerialNumber,   // N
    Timestamps,     // Z0 / Z1
    Acceptance,     // M / m: taken and ignored
};

struct SlcanCommand {
    SlcanOp op = SlcanOp::Close;
    int rateIndex = 0;        // SetBitRate: the digit after S
    bool timestamps = false;  // Timestamps: Z1
    CanFrame frame;           // Send
};

// One command line without its CR. Nothing for a malformed line or a command this
// converter does not offer (bit timing registers, auto-poll, ...): the client gets BEL.
std::optional<SlcanCommand> ParseSlcanCommand(std::string_view line);

}  // namespace tovrin::bridge
