// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/candump_log_reader.h"

#include <vector>

#include "logs/candump_frame.h"
#include "logs/log_fields.h"

namespace tovrin {

LineRead CandumpLogReader::Read(std::string_view line) {
    // Splits into the reused m_words buffer, whose views point into `line` and are valid only
    // during this call.
    SplitWords(line, m_words);
    const std::vector<std::string_view>& words = m_words;
    if (words.empty()) return LineRead::Nothing();
    const std::string_view time = words[0];
    // The time must sit in parentheses with at least one character between them; the seconds are
    // parsed to microseconds.
    const std::optional<int64_t> micros = time.size() > 2 && time.front() == '(' && time.back() == ')'
                                              ? ParseSecondsAsMicros(time.substr(1, time.size() - 2))
                                              : std::nullopt;
    if (!micros) return LineRead::Problem("a candump line starts with its time, (SECONDS.MICROSECONDS)");
    // The words are time, interface, frame and an optional direction; the interface word is
    // checked for presence only, never kept.
    if (words.size() < 3) return LineRead::Problem("an interface name and a frame should follow the time");
    if (words.size() > 4) return LineRead::Problem("more than a frame and its direction after the interface name");
    const CandumpFrameRead read = ParseCandumpFrame(words[2]);
    // A frame's error keeps its skipped kind, so frames a classic bus cannot carry are counted by
    // kind, not only as problems.
    if (!read.error.empty()) return {std::nullopt, "frame " + Quoted(words[2]) + ": " + read.error, read.skipped};
    // Without a direction word the frame counts as received.
    FrameEvent logged{*micros, read.frame, false};
    if (words.size() == 4) {
        if (words[3] != "T" && words[3] != "R")
            return LineRead::Problem("the direction is T (sent) or R (received), not " + Quoted(words[3]));
        logged.sent = words[3] == "T";
    }
    return LineRead::Frame(logged);
}

}  // namespace tovrin
