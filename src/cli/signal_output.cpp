// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/signal_output.h"

#include "cli/cli_error.h"
#include "cli/json_lines.h"
#include "cli/signal_lines.h"

namespace tovrin::cli {

// The json check comes before the null check, so JsonLines receives the pointer even when it is
// null; only signals dereferences it, and only after that check.
std::unique_ptr<LogText> MakeSignalOutput(std::string_view format, const MessageIndex* messages) {
    if (format == "json") return std::make_unique<JsonLines>(messages);
    if (format != "signals") return nullptr;
    if (!messages) throw UsageError("--format signals needs --dbc FILE");
    return std::make_unique<SignalLines>(*messages);
}

}  // namespace tovrin::cli
