// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "logs/bus_log.h"
#include "logs/line_input.h"
#include "logs/log_line_reader.h"
#include "logs/log_reader.h"

namespace tovrin {

// A text log read line by line; each line that holds no frame is told in the report
// as "NAME:LINE: reason".
class TextLogReader final : public LogReader {
public:
    TextLogReader(ByteInput& in, std::unique_ptr<LogLineReader> lines, std::string name, BusLog& report)
        : m_input(in), m_lines(std::move(lines)), m_name(std::move(name)), m_report(report) {}
    bool Next(FrameEvent& logged) override;
    std::optional<uint64_t> LineOffset() const override { return m_input.LineStart(); }

private:
    LineInput m_input;
    std::unique_ptr<LogLineReader> m_lines;
    std::string m_name;
    BusLog& m_report;
};

}  // namespace tovrin
