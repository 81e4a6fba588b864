#pragma once
#include <optional>

#include "analysis/filter_program.h"
#include "cli/arguments.h"
#include "signals/dbc_set.h"

namespace tovrin::cli {

inline constexpr OptionSpec FILTER_OPTION{"filter", true};

// The --filter expression, compiled with the messages of `dbc` (already loaded), or
// none without the option. UsageError naming the column for a bad expression.
std::optional<FilterProgram> FilterOf(const Arguments& args, const DbcSet* dbc);

}  // namespace tovrin::cli
