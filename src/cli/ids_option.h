// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "analysis/id_filter.h"
#include "cli/arguments.h"

namespace tovrin::cli {

inline constexpr OptionSpec IDS_OPTION{"ids", true};
inline constexpr std::string_view IDS_HELP =
    "  --ids LIST  only these identifiers, comma-separated: up to 3 hexadecimal digits for a\n"
    "              standard frame (123), 8 for an extended one (18FF0001), or a range of one\n"
    "              format (100-1FF)\n";

// The identifiers --ids keeps: all without it. Throws UsageError for a list it cannot read.
IdFilter IdsOption(const Arguments& args);

}  // namespace tovrin::cli
