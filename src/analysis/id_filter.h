// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/can_frame.h"

namespace tovrin {

// The identifiers a view or a command keeps: single ones and ranges, each of one
// format. With none, every identifier passes.
class IdFilter {
public:
    struct Range {
        uint32_t low = 0;
        uint32_t high = 0;
        FrameFormat format = FrameFormat::Standard;
    };

    void Add(const Range& range) { m_ranges.push_back(range); }
    bool Passes(uint32_t id, bool extended) const;
    bool Empty() const { return m_ranges.empty(); }

private:
    std::vector<Range> m_ranges;
};

struct IdFilterRead {
    IdFilter filter;
    std::string error;  // empty when the text is a list, else what is wrong with it
};

// "123,200-2FF,18FF0001": identifiers apart by commas, written as candump writes them
// (up to 3 hexadecimal digits for a standard one, 8 for an extended one), or ranges
// LOW-HIGH whose ends are of one format, LOW not above HIGH.
IdFilterRead ParseIdFilter(std::string_view text);

}  // namespace tovrin
