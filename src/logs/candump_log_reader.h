// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include <vector>

#include "logs/log_line_reader.h"

namespace tovrin {

// "(1796997807.045123) can0 123#1122", optionally ending in " T" (sent) or " R"
// (received); a line without it is a received frame. The interface name is not kept.
class CandumpLogReader final : public LogLineReader {
public:
    LineRead Read(std::string_view line) override;

private:
    std::vector<std::string_view> m_words;  // kept from line to line
};

}  // namespace tovrin
