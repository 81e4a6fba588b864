#include "cli/frame_line.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/frame_syntax.h"

namespace tovrin::cli {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Only such lines are quoted back in messages.
bool IsPlainText(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == '\t' || c == '\r' || (c >= ' ' && c <= '~'); });
}

bool IsLogTime(std::string_view word) { return word.size() >= 2 && word.front() == '(' && word.back() == ')'; }

bool IsDirection(std::string_view word) { return word == "T" || word == "R"; }

}  // namespace

std::optional<CanFrame> ParseFrameLine(std::string_view line) {
    if (!IsPlainText(line)) throw UsageError("the line holds bytes that are not plain text");
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) return std::nullopt;
    if (words.size() == 1) return ParseFrameArgument(words[0]);
    const bool logLine = (words.size() == 3 || (words.size() == 4 && IsDirection(words[3]))) && IsLogTime(words[0]);
    if (!logLine) throw UsageError("neither ID#DATA nor a candump log line");
    return ParseFrameArgument(words[2]);
}

}  // namespace tovrin::cli
