// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/id_filter.h"

#include <algorithm>

#include "logs/candump_frame.h"
#include "logs/log_fields.h"

namespace tovrin {

bool IdFilter::Passes(uint32_t id, bool extended) const {
    // With no ranges there is no filter at all, so every identifier passes in either format.
    if (m_ranges.empty()) return true;
    const FrameFormat format = extended ? FrameFormat::Extended : FrameFormat::Standard;
    // A range matches only frames of its own format, so standard 0x123 and extended 0x123 stay
    // apart; both ends are inclusive and ranges may overlap.
    return std::any_of(m_ranges.begin(), m_ranges.end(), [&](const Range& range) {
        return range.format == format && id >= range.low && id <= range.high;
    });
}

IdFilterRead ParseIdFilter(std::string_view text) {
    IdFilterRead read;
    for (const std::string_view word : SplitCells(text, ',')) {
        // Without a dash, npos makes substr take the whole word and the high end repeats the low,
        // so "123" becomes the range 123-123.
        const size_t dash = word.find('-');
        const CandumpIdentifierRead low = ParseCandumpIdentifier(word.substr(0, dash));
        const CandumpIdentifierRead high =
            dash == std::string_view::npos ? low : ParseCandumpIdentifier(word.substr(dash + 1));
        const std::string quoted = "\"" + std::string(word) + "\": ";
        if (!low.error.empty() || !high.error.empty()) {
            read.error = quoted + (low.error.empty() ? high.error : low.error);
        } else if (low.format != high.format) {
            read.error = quoted + "a range's ends are both standard or both extended";
        } else if (low.id > high.id) {
            read.error = quoted + "a range goes from the lower identifier to the higher";
        } else {
            read.filter.Add({low.id, high.id, low.format});
            continue;
        }
        // The first bad word ends the parse: ranges added before it are dropped and an empty
        // filter, which passes everything, comes back with the error, so callers must check the
        // error.
        return {IdFilter{}, read.error};
    }
    return read;
}

}  // namespace tovrin
