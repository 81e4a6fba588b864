// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/csv_log_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "logs/log_fields.h"

namespace tovrin {
namespace {

// Reads a CSV log line by line. The first non-blank line is taken as the header and fixes, by
// name, where each column sits; every later line is a row turned into one frame. Read sends the
// header line to ReadHeader once and every later line to ReadRow, reusing one cell list for all
// lines. A header that fails leaves no column map, so each row after it reports a problem instead
// of being guessed at. Length codes 9 to 15 are accepted, but at most eight data bytes are kept.
constexpr uint64_t LENGTH_CODE_MAX = 15;  // 9..15 on a classic bus still carry eight bytes

// Case does not matter, so "TRUE" and "False" both read; anything else, the empty cell included,
// gives nullopt.
std::optional<bool> TrueOrFalse(std::string_view cell) {
    if (SameLetters(cell, "true")) return true;
    if (SameLetters(cell, "false")) return false;
    return std::nullopt;
}

// Trimming lets "1, 2" and "1,2" read alike; the views still point into `line`, so they last only
// as long as it does.
void SplitTrimmedCells(std::string_view line, std::vector<std::string_view>& cells) {
    SplitCells(line, ',', cells);
    for (std::string_view& cell : cells) cell = Trimmed(cell);
}

// Older files have no direction; the bus is not read.
bool IsOptional(CsvColumn column) { return column == CSV_DIR || column == CSV_BUS || column == CSV_REMOTE; }

// The first name that matches without regard to case wins, so a repeated column name uses its
// leftmost cell.
std::optional<size_t> ColumnOf(std::span<const std::string_view> names, std::string_view name) {
    const auto found =
        std::find_if(names.begin(), names.end(), [&](std::string_view n) { return SameLetters(n, name); });
    if (found == names.end()) return std::nullopt;
    return static_cast<size_t>(found - names.begin());
}

}  // namespace

LineRead CsvLogReader::Read(std::string_view line) {
    // A line of nothing but spaces and tabs is passed over, before the header as well as after it.
    if (Trimmed(line).empty()) return LineRead::Nothing();
    if (!m_headerSeen) return ReadHeader(line);
    if (!m_columns) return LineRead::Problem("the header line could not be read, so neither can the rows");
    SplitTrimmedCells(line, m_cells);
    return ReadRow(m_cells);
}

LineRead CsvLogReader::ReadHeader(std::string_view line) {
    // Set before parsing, so a header that fails is not tried again on the next line.
    m_headerSeen = true;
    SplitTrimmedCells(line, m_cells);
    const std::vector<std::string_view>& names = m_cells;
    Columns columns{};
    size_t last = 0;
    for (size_t c = 0; c < columns.at.size(); ++c) {
        const std::optional<size_t> at = ColumnOf(names, CSV_COLUMNS[c]);
        if (!at && !IsOptional(static_cast<CsvColumn>(c)))
            return LineRead::Problem("not a CSV log header: no " + Quoted(CSV_COLUMNS[c]) + " column");
        columns.at[c] = at;
        // A missing optional column counts as index 0 here, which never raises `last`.
        last = std::max(last, at.value_or(0));
    }
    // A row needs cells up to the rightmost named column: with Remote at index 14 that is 15
    // cells, without it 14.
    columns.needed = last + 1;
    m_columns = columns;
    return LineRead::Nothing();
}

LineRead CsvLogReader::ReadRow(std::span<const std::string_view> cells) const {
    const Columns& c = *m_columns;
    if (cells.size() < c.needed)
        return LineRead::Problem(std::to_string(cells.size()) + " cells where the header names " +
                                 std::to_string(c.needed));
    // Dereferences the optional index, so only required columns, or optional ones checked for
    // presence first, may be read through this.
    const auto cell = [&](CsvColumn column) { return cells[*c.at[column]]; };
    FrameEvent logged;
    CanFrame& frame = logged.frame;
    const std::optional<uint64_t> time = ParseDecimal(cell(CSV_TIME));
    if (!time)
        return LineRead::Problem("the time stamp " + Quoted(cell(CSV_TIME)) + " is not a number of microseconds");
    logged.epochMicros = static_cast<int64_t>(*time);
    // The format is read before the identifier because the largest identifier allowed depends on
    // it.
    const std::optional<bool> extended = TrueOrFalse(cell(CSV_EXTENDED));
    if (!extended) return LineRead::Problem("Extended is true or false, not " + Quoted(cell(CSV_EXTENDED)));
    frame.format = *extended ? FrameFormat::Extended : FrameFormat::Standard;
    const std::optional<uint32_t> id = ParseHex(cell(CSV_ID));
    if (!id) return LineRead::Problem("the identifier " + Quoted(cell(CSV_ID)) + " is not hexadecimal");
    if (*id > IdentifierMax(frame.format))
        return LineRead::Problem("the identifier " + Quoted(cell(CSV_ID)) + ": " +
                                 IdentifierTooLargeText(frame.format));
    frame.id = *id;
    if (c.at[CSV_DIR]) {
        // Only "Rx" and "Tx" exactly, case included; without a Dir column the direction keeps
        // FrameEvent's default.
        if (cell(CSV_DIR) != "Rx" && cell(CSV_DIR) != "Tx")
            return LineRead::Problem("Dir is Rx or Tx, not " + Quoted(cell(CSV_DIR)));
        logged.sent = cell(CSV_DIR) == "Tx";
    }
    const std::optional<uint64_t> length = ParseDecimal(cell(CSV_LENGTH));
    // A number above 15 is skipped as a kind of its own rather than stopping the read; text that
    // is no number is a problem.
    if (!length || *length > LENGTH_CODE_MAX) {
        std::string reason = "LEN is 0 to 15, not " + Quoted(cell(CSV_LENGTH));
        return length ? LineRead::Skip(SkippedKind::LengthCodeAbove15, std::move(reason))
                      : LineRead::Problem(std::move(reason));
    }
    frame.length = static_cast<uint8_t>(*length);

    // Other writers fill the cells after LEN's bytes with 00: LEN says how many count.
    size_t bytes = 0;
    std::array<uint8_t, CSV_DATA_CELLS> data{};
    // Data cells are read from D1 up to the first empty one; each holds one or two hex digits, so
    // "A" reads as 0x0A.
    while (bytes < CSV_DATA_CELLS && !cells[*c.at[CSV_FIRST_DATA + bytes]].empty()) {
        const std::string_view text = cells[*c.at[CSV_FIRST_DATA + bytes]];
        const std::optional<uint32_t> byte = text.size() <= 2 ? ParseHex(text) : std::nullopt;
        if (!byte)
            return LineRead::Problem("D" + std::to_string(bytes + 1) + " is not a hexadecimal byte: " + Quoted(text));
        data[bytes++] = static_cast<uint8_t>(*byte);
    }
    // Empty data cells may only trail: D1 to D3 holding "11", "", "22" fails.
    for (size_t i = bytes; i < CSV_DATA_CELLS; ++i)
        if (!cells[*c.at[CSV_FIRST_DATA + i]].empty()) return LineRead::Problem("a data byte after an empty data cell");

    // A length code of 9 to 15 still counts only eight bytes: LEN 12 gives counted 8.
    const size_t counted = std::min<size_t>(*length, CSV_DATA_CELLS);
    // Without a Remote cell, a row with a length and no bytes is a remote frame.
    const bool remoteCell = c.at[CSV_REMOTE] && !cell(CSV_REMOTE).empty();
    // An empty Remote cell falls back to the old rule as well: LEN 4 with D1 to D8 empty reads as
    // remote, while LEN 0 with no bytes is a data frame without bytes.
    std::optional<bool> remote = remoteCell ? TrueOrFalse(cell(CSV_REMOTE)) : (*length > 0 && bytes == 0);
    if (!remote) return LineRead::Problem("Remote is true or false, not " + Quoted(cell(CSV_REMOTE)));
    if (*remote) {
        // Zero fill is allowed: a remote row whose cells hold 00 passes, but any nonzero byte
        // fails it.
        if (std::any_of(data.begin(), data.end(), [](uint8_t b) { return b != 0; }))
            return LineRead::Problem("a remote frame with data bytes");
        frame.type = FrameType::Remote;
        return LineRead::Frame(logged);
    }
    // Filled cells beyond LEN are allowed and dropped; too few fail, for example LEN 3 with only
    // D1 and D2.
    if (bytes < counted)
        return LineRead::Problem("LEN is " + std::to_string(*length) + " but the row has " + std::to_string(bytes) +
                                 " data bytes");
    std::copy_n(data.begin(), counted, frame.data.begin());
    frame.carried = static_cast<uint8_t>(counted);
    return LineRead::Frame(logged);
}

}  // namespace tovrin
