// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_line.h"

#include <algorithm>
#include <vector>

#include "cli/cli_error.h"
#include "cli/frame_syntax.h"
#include "logs/candump_log_reader.h"
#include "logs/log_fields.h"

namespace tovrin::cli {
namespace {

// Parts of a line are quoted back in messages: nothing in it may steer a terminal.
bool IsPlainText(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

}  // namespace

std::optional<CanFrame> ParseFrameLine(std::string_view line) {
    if (!IsPlainText(line)) throw UsageError("the line holds bytes that are not plain text");
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) return std::nullopt;
    if (words.size() == 1) return ParseFrameArgument(words[0]);
    const LineRead read = CandumpLogReader().Read(line);
    if (!read.frame) throw UsageError(read.problem);
    return read.frame->frame;
}

}  // namespace tovrin::cli
