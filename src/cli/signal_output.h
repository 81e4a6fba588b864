// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string_view>

#include "logs/log_text.h"
#include "signals/message_index.h"

namespace tovrin::cli {

// The text of "--format signals" (SignalLines, which needs DBC files) or "--format
// json" (JsonLines, decoding when there are DBC files); nothing for another format.
// Throws UsageError for signals without messages.
std::unique_ptr<LogText> MakeSignalOutput(std::string_view format, const MessageIndex* messages);

}  // namespace tovrin::cli
