// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logs/log_line_reader.h"

namespace tovrin {

// A trace file of any version, 1.0 to 2.1: the keyword comments first (";$FILEVERSION",
// ";$STARTTIME", ";$COLUMNS"), then one event per line. Data and remote frames become
// frames with their bus and direction where the version has them; CAN FD and error
// frames are counted as skipped, status and other events named. Times count from the
// start time, or from a 1.0 file's start-time comment, else from 0.
class TrcLogReader final : public LogLineReader {
public:
    LineRead Read(std::string_view line) override;

private:
    LineRead ReadComment(std::string_view line);
    LineRead ReadVersion1(std::span<const std::string_view> words) const;
    LineRead ReadVersion2(std::span<const std::string_view> words) const;
    LineRead Frame(std::string_view offset, std::string_view id, std::string_view lengthCode,
                   std::span<const std::string_view> data, bool remote, bool sent, unsigned bus) const;

    int m_version = 10;  // 1.0 until the file says otherwise, as ten times the number
    std::optional<int64_t> m_startMicros;
    bool m_startFromKeyword = false;
    std::string m_columns;                  // the 2.x column letters, in order
    std::vector<std::string_view> m_words;  // kept from line to line
};

}  // namespace tovrin
