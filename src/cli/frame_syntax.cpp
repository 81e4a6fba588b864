// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_syntax.h"

#include "cli/cli_error.h"
#include "logs/candump_frame.h"
#include "logs/log_fields.h"

namespace tovrin::cli {

// The parser's error text becomes a UsageError quoting the argument, as frame "12G#11": followed
// by the reason.
CanFrame ParseFrameArgument(std::string_view text) {
    const CandumpFrameRead read = ParseCandumpFrame(text);
    if (!read.error.empty()) throw UsageError("frame \"" + std::string(text) + "\": " + read.error);
    return read.frame;
}

std::string IdentifierArgument(std::string_view text, std::string_view what) {
    // ParseHex only checks the syntax; the text is returned as given, not as its value.
    if (!ParseHex(text))
        throw UsageError(std::string(what) + " takes 1 to 8 hexadecimal digits, not \"" + std::string(text) + "\"");
    return std::string(text);
}

}  // namespace tovrin::cli
