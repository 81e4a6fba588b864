// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "analysis/filter_program.h"
#include "cli/arguments.h"
#include "signals/dbc_set.h"

namespace tovrin::cli {

inline constexpr OptionSpec FILTER_OPTION{"filter", true};

// The expression an option gave, compiled with the messages of `dbc` (already loaded).
// UsageError naming the option and the column for a bad expression.
FilterProgram CompileExpression(std::string_view option, const std::string& expression, const DbcSet* dbc);

// The --filter expression, compiled with the messages of `dbc` (already loaded), or
// none without the option. UsageError naming the column for a bad expression.
std::optional<FilterProgram> FilterOf(const Arguments& args, const DbcSet* dbc);

}  // namespace tovrin::cli
