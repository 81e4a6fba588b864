// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace tovrin::cli {

// Taken by the commands that configure the converter or send through it.
inline constexpr OptionSpec NO_CHECK_OPTION{"no-check", false};
inline constexpr std::string_view NO_CHECK_HELP =
    "  --no-check   do not ask whether the converter answers at this rate, and print nothing\n";

// Sends a configuring command. The converter acknowledges none, so unless --no-check it
// is asked for its bus state afterwards and its answer printed as one line:
// "converter answered at 2000000 baud; <done>". No answer is a CommandFailure.
void SendCheckedCommand(const Arguments& args, std::span<const uint8_t> command, const std::string& done);

}  // namespace tovrin::cli
