// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ids_option.h"

#include "cli/cli_error.h"

namespace tovrin::cli {

IdFilter IdsOption(const Arguments& args) {
    const auto text = args.Value(IDS_OPTION.name);
    // Without --ids the result is a default filter, the one that keeps every identifier.
    if (!text) return {};
    IdFilterRead read = ParseIdFilter(*text);
    if (!read.error.empty()) throw UsageError("--ids: " + read.error);
    return read.filter;
}

}  // namespace tovrin::cli
