// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/csv_log_writer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "logs/csv_columns.h"
#include "logs/log_fields.h"

namespace tovrin {
namespace {
// Writes the CSV log's header and rows in CSV_COLUMNS order, with booleans as the lowercase words
// the reader accepts in any case.
const char* TrueFalse(bool value) { return value ? "true" : "false"; }
}  // namespace

std::string CsvHeaderLine() {
    std::string line;
    for (const std::string_view name : CSV_COLUMNS) {
        if (!line.empty()) line += ',';
        line += name;
    }
    return line + "\n";
}

std::string CsvLine(const FrameEvent& logged) {
    const CanFrame& frame = logged.frame;
    char head[96];
    // The identifier is zero-padded to eight uppercase hex digits, so 0x123 becomes 00000123; the
    // bus cell is always 0.
    std::snprintf(head, sizeof head, "%" PRId64 ",%08" PRIX32 ",%s,%s,0,%u", logged.epochMicros, frame.id,
                  TrueFalse(frame.extended()), logged.sent ? "Tx" : "Rx", static_cast<unsigned>(frame.length));
    std::string line = head;
    // A remote frame leaves all eight data cells empty whatever its length, so its row carries no
    // data bytes.
    const size_t bytes = frame.remote() ? 0 : std::min<size_t>(frame.carried, CSV_DATA_CELLS);
    for (size_t i = 0; i < CSV_DATA_CELLS; ++i) {
        line += ',';
        if (i < bytes) AppendHexByte(line, frame.data[i]);
    }
    return line + "," + TrueFalse(frame.remote()) + "\n";
}

}  // namespace tovrin
