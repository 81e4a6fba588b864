#include "logs/csv_log_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "logs/log_fields.h"

namespace tovrin {
namespace {

constexpr uint64_t LENGTH_MAX = 8;

std::optional<bool> TrueOrFalse(std::string_view cell) {
    if (SameLetters(cell, "true")) return true;
    if (SameLetters(cell, "false")) return false;
    return std::nullopt;
}

std::vector<std::string_view> TrimmedCells(std::string_view line) {
    std::vector<std::string_view> cells = SplitCells(line, ',');
    for (std::string_view& cell : cells) cell = Trimmed(cell);
    return cells;
}

std::optional<size_t> ColumnOf(std::span<const std::string_view> names, std::string_view name) {
    const auto found =
        std::find_if(names.begin(), names.end(), [&](std::string_view n) { return SameLetters(n, name); });
    if (found == names.end()) return std::nullopt;
    return static_cast<size_t>(found - names.begin());
}

}  // namespace

LineRead CsvLogReader::Read(std::string_view line) {
    if (Trimmed(line).empty()) return LineRead::Nothing();
    if (!m_headerSeen) return ReadHeader(line);
    if (!m_columns) return LineRead::Problem("the header line could not be read, so neither can the rows");
    return ReadRow(TrimmedCells(line));
}

LineRead CsvLogReader::ReadHeader(std::string_view line) {
    m_headerSeen = true;
    const std::vector<std::string_view> names = TrimmedCells(line);
    Columns columns{};
    for (size_t c = 0; c < columns.at.size(); ++c) {
        const std::optional<size_t> at = ColumnOf(names, CSV_COLUMNS[c]);
        if (!at) return LineRead::Problem("not a CSV log header: no " + Quoted(CSV_COLUMNS[c]) + " column");
        columns.at[c] = *at;
    }
    columns.remote = ColumnOf(names, CSV_COLUMNS[CSV_REMOTE]);
    columns.needed = std::max(*std::max_element(columns.at.begin(), columns.at.end()), columns.remote.value_or(0)) + 1;
    m_columns = columns;
    return LineRead::Nothing();
}

LineRead CsvLogReader::ReadRow(std::span<const std::string_view> cells) const {
    const Columns& c = *m_columns;
    if (cells.size() < c.needed)
        return LineRead::Problem(std::to_string(cells.size()) + " cells where the header names " +
                                 std::to_string(c.needed));
    FrameEvent logged;
    CanFrame& frame = logged.frame;
    const std::optional<uint64_t> time = ParseDecimal(cells[c.at[CSV_TIME]]);
    if (!time)
        return LineRead::Problem("the time stamp " + Quoted(cells[c.at[CSV_TIME]]) +
                                 " is not a number of microseconds");
    logged.epochMicros = static_cast<int64_t>(*time);
    const std::optional<bool> extended = TrueOrFalse(cells[c.at[CSV_EXTENDED]]);
    if (!extended) return LineRead::Problem("Extended is true or false, not " + Quoted(cells[c.at[CSV_EXTENDED]]));
    frame.format = *extended ? FrameFormat::Extended : FrameFormat::Standard;
    const std::optional<uint32_t> id = ParseHex(cells[c.at[CSV_ID]]);
    if (!id) return LineRead::Problem("the identifier " + Quoted(cells[c.at[CSV_ID]]) + " is not hexadecimal");
    if (*id > IdentifierMax(frame.format))
        return LineRead::Problem("the identifier " + Quoted(cells[c.at[CSV_ID]]) + ": " +
                                 IdentifierTooLargeText(frame.format));
    frame.id = *id;
    if (cells[c.at[CSV_DIR]] != "Rx" && cells[c.at[CSV_DIR]] != "Tx")
        return LineRead::Problem("Dir is Rx or Tx, not " + Quoted(cells[c.at[CSV_DIR]]));
    logged.sent = cells[c.at[CSV_DIR]] == "Tx";
    const std::optional<uint64_t> length = ParseDecimal(cells[c.at[CSV_LENGTH]]);
    if (!length || *length > LENGTH_MAX)
        return LineRead::Problem("LEN is 0 to 8, not " + Quoted(cells[c.at[CSV_LENGTH]]));
    frame.length = static_cast<uint8_t>(*length);

    size_t bytes = 0;
    while (bytes < CSV_DATA_CELLS && !cells[c.at[CSV_FIRST_DATA + bytes]].empty()) {
        const std::string_view cell = cells[c.at[CSV_FIRST_DATA + bytes]];
        const std::optional<uint32_t> byte = cell.size() <= 2 ? ParseHex(cell) : std::nullopt;
        if (!byte)
            return LineRead::Problem("D" + std::to_string(bytes + 1) + " is not a hexadecimal byte: " + Quoted(cell));
        frame.data[bytes++] = static_cast<uint8_t>(*byte);
    }
    for (size_t i = bytes; i < CSV_DATA_CELLS; ++i)
        if (!cells[c.at[CSV_FIRST_DATA + i]].empty()) return LineRead::Problem("a data byte after an empty data cell");

    std::optional<bool> remote = c.remote ? TrueOrFalse(cells[*c.remote]) : (*length > 0 && bytes == 0);
    if (!remote) return LineRead::Problem("Remote is true or false, not " + Quoted(cells[*c.remote]));
    if (*remote) {
        if (bytes != 0) return LineRead::Problem("a remote frame with data bytes");
        frame.type = FrameType::Remote;
        return LineRead::Frame(logged);
    }
    if (bytes != *length)
        return LineRead::Problem("LEN is " + std::to_string(*length) + " but the row has " + std::to_string(bytes) +
                                 " data bytes");
    frame.carried = frame.length;
    return LineRead::Frame(logged);
}

}  // namespace tovrin
