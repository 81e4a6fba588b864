// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/row_copy.h"

#include "logs/candump_log_writer.h"
#include "records/logged_record.h"

namespace tovrin {

std::string RowsAsCandump(const TrafficList& list, std::span<const int> positions) {
    std::string lines;
    // Positions are used in the span's order, and a repeated position is copied twice. An empty
    // span yields an empty string.
    for (const int position : positions) lines += CandumpLine(FrameEventOf(list.row(position)), false);
    return lines;
}

std::string RowsAsText(const TrafficList& list, std::span<const int> positions) {
    std::string lines;
    for (const int position : positions) {
        const TrafficTexts texts = list.row(position).Texts();
        for (int column = 0; column < TRAFFIC_COLUMN_COUNT; ++column) {
            // A tab goes only between columns, never before the first or after the last. Every
            // row, the last included, ends with '\n'.
            if (column > 0) lines += '\t';
            lines += texts[static_cast<size_t>(column)];
        }
        lines += '\n';
    }
    return lines;
}

}  // namespace tovrin
