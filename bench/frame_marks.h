// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a row of the window tells which generated frame it holds. Eight data bytes carry
// the frame's number (the plan's counter); a shorter frame carries it modulo 2048 in
// its standard identifier, the plan walking through every identifier in turn.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame_number.h"
#include "records/traffic_record.h"
#include "sim/traffic_plan.h"

namespace tovrin::bench {

class FrameMarks {
public:
    static constexpr uint64_t ID_RANGE = 0x800;

    explicit FrameMarks(uint8_t length) : inData_(length >= 8) {}

    bool inData() const { return inData_; }

    void Shape(sim::TrafficPlan& plan) const {
        if (inData_) return;
        plan.firstId = 0;
        plan.idCount = ID_RANGE;
    }

    uint64_t Expected(uint64_t k) const { return inData_ ? k : k % ID_RANGE; }

    std::optional<uint64_t> OfRow(const TrafficRecord& row) const {
        return inData_ ? Counter(row[TrafficColumn::Data]) : Identifier(row[TrafficColumn::FrameId]);
    }

    // A line of an automatic text file without data bytes ends in its identifier and
    // its length; with data, the last 23 characters are the counter.
    std::optional<uint64_t> OfLine(const std::string& line) const {
        const size_t end = line.find_last_not_of(" \r");
        if (end == std::string::npos) return std::nullopt;
        if (inData_) return end < 22 ? std::nullopt : Counter(line.substr(end - 22, 23));
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
        return words.size() < 2 ? std::nullopt : Identifier(words[words.size() - 2]);
    }

private:
    static std::optional<uint64_t> Counter(const std::string& data) {
        uint64_t number = 0;
        if (!FrameNumber(data, number)) return std::nullopt;
        return number;
    }

    static std::optional<uint64_t> Identifier(const std::string& text) {
        if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        return std::stoull(text, nullptr, 16);
    }

    bool inData_;
};

}  // namespace tovrin::bench
