// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "logs/log_line_reader.h"

namespace tovrin {

// An ASC log: the header's date, number base and kind of time stamps, then one line
// per event. Classic frames come as "<time> <channel> <id>[x] Rx|Tx d|r <dlc> <bytes>"
// or in the CAN FD line form; real CAN FD frames, error frames and other events are
// lines it cannot read. Frame times count from the date, or from 0 without one.
class AscLogReader final : public LogLineReader {
public:
    LineRead Read(std::string_view line) override;

private:
    LineRead ReadHeader(std::span<const std::string_view> words, std::string_view line);
    LineRead ReadBase(std::span<const std::string_view> words);
    LineRead ReadEvent(std::span<const std::string_view> words, int64_t micros) const;
    LineRead ReadClassic(std::span<const std::string_view> words, int64_t micros) const;
    LineRead ReadFd(std::span<const std::string_view> words, int64_t micros) const;
    std::optional<uint32_t> Number(std::string_view text) const;

    bool m_decimal = false;   // "base dec": identifiers and bytes in decimal
    bool m_relative = false;  // "timestamps relative": each time counts from the event before
    int64_t m_dateMicros = 0;
    int64_t m_lastMicros = 0;               // the moment of the last event
    std::vector<std::string_view> m_words;  // kept from line to line
};

}  // namespace tovrin
