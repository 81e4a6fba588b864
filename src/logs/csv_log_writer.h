// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/log_text.h"

namespace tovrin {

// The header line: every column's name.
std::string CsvHeaderLine();

// One row: the time in microseconds since the epoch, the identifier as eight
// hexadecimal digits, true/false (extended), Rx/Tx, bus 0, the length, up to eight
// data bytes, true/false (remote); cells without a byte stay empty.
std::string CsvLine(const FrameEvent& logged);

// A spreadsheet-friendly log: the header line, then one row per frame.
class CsvLog final : public LogText {
public:
    std::string Opening() override { return CsvHeaderLine(); }
    std::string FrameLines(const FrameEvent& logged) override { return CsvLine(logged); }
    std::string Closing() const override { return {}; }
};

}  // namespace tovrin
