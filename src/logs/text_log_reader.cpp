// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/text_log_reader.h"

namespace tovrin {
namespace {
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char TOO_LONG[] = "a line longer than 64 KiB, far more than a log line holds; skipped";
}  // namespace

// Reads lines until one holds a frame. Each line before it is counted, told or passed over without
// a word.
bool TextLogReader::Next(FrameEvent& logged) {
    TextLine line;
    while (m_input.Next(line)) {
        if (line.number == 1 && line.text.starts_with(BYTE_ORDER_MARK)) line.text.remove_prefix(BYTE_ORDER_MARK.size());
        // An over-long line is not parsed, only told with the fixed text.
        LineRead read = line.tooLong ? LineRead::Problem(TOO_LONG) : m_lines->Read(line.text);
        // A line can be both counted as skipped and told, if its reader gives both.
        if (read.skipped) m_report.skipped.Add(*read.skipped);
        if (!read.problem.empty())
            TellProblem(m_report, m_name + ":" + std::to_string(line.number) + ": " + read.problem);
        if (read.frame) {
            logged = *read.frame;
            return true;
        }
    }
    return false;
}

}  // namespace tovrin
