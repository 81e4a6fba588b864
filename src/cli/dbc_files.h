// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "cli/arguments.h"
#include "signals/dbc_set.h"

namespace tovrin::cli {

inline constexpr OptionSpec DBC_OPTION{"dbc", true, true};

// Loads every --dbc file in the order given, into an empty set. Each problem, and each
// message left out because an earlier file has its identifier, is told on standard
// error; the rest loads. Throws CommandFailure when no file gives a message.
void LoadDbcFiles(const Arguments& args, DbcSet& set);

}  // namespace tovrin::cli
