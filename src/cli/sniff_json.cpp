// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sniff_json.h"

#include "logs/log_fields.h"

namespace tovrin::cli {

std::string SniffJsonLines(const std::vector<SnifferRow>& rows, int64_t nowMicros) {
    // The time is taken once, so every row of one call carries the same "t".
    const std::string time = SecondsText(nowMicros);
    std::string lines;
    for (const SnifferRow& row : rows) {
        std::string data, changed;
        // The byte count is the smaller of length and the array size, so a length beyond the array
        // never reads past it; length 2 gives four hex digits in both "data" and "changed_mask".
        for (size_t i = 0; i < std::min<size_t>(row.length, row.data.size()); ++i) {
            AppendHexByte(data, row.data[i]);
            // Mask byte i is bits 8i to 8i+7 of changedBits, low byte first: changedBits 0x0001
            // over two bytes gives "0100".
            AppendHexByte(changed, static_cast<uint8_t>(row.changedBits >> (8 * i)));
        }
        // rate_hz is cut to a whole number by the cast, so 99.7 prints as 99.
        lines += "{\"t\":" + time + ",\"id\":" + std::to_string(row.id) +
                 ",\"ext\":" + (row.extended ? "true" : "false") + ",\"count\":" + std::to_string(row.count) +
                 ",\"rate_hz\":" + std::to_string(static_cast<uint64_t>(row.rateHz)) + ",\"data\":\"" + data +
                 "\",\"changed_mask\":\"" + changed + "\"}\n";
    }
    return lines;
}

}  // namespace tovrin::cli
