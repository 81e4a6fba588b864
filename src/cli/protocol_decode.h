// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "cli/arguments.h"

namespace tovrin::cli {

inline constexpr OptionSpec PROTOCOL_OPTION{"protocol", true, true};
inline constexpr OptionSpec ISOTP_OPTION{"isotp", true};

// decode --protocol: the messages of ISO-TP, UDS, OBD-II or J1939 in a log, one per line.
int DecodeProtocols(const Arguments& args);

}  // namespace tovrin::cli
