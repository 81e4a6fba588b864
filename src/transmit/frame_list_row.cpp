// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/frame_list_row.h"

#include <cstdio>

#include "frame/frame_names.h"

namespace tovrin {
namespace {

// The list's cells hold the selector texts, which are those of sent frames.
std::string FormatText(FrameFormat format, bool english) {
    // Direction::Send is fixed, so cells are written and compared with the wording of sent frames.
    return std::string(FrameFormatText(format, Direction::Send, english));
}

std::string TypeText(FrameType type, bool english) { return std::string(FrameTypeText(type, english)); }

// Both languages are tried, so a cell written in one still parses after a switch to the other; a
// cell with any extra character matches nothing.
std::optional<FrameFormat> FormatOfCell(std::string_view cell) {
    for (auto format : {FrameFormat::Standard, FrameFormat::Extended})
        for (bool english : {false, true})
            if (cell == FormatText(format, english)) return format;
    return std::nullopt;
}

std::optional<FrameType> TypeOfCell(std::string_view cell) {
    for (auto type : {FrameType::Data, FrameType::Remote})
        for (bool english : {false, true})
            if (cell == TypeText(type, english)) return type;
    return std::nullopt;
}

}  // namespace

std::optional<ComposedFrame> ParseFrameListRow(std::span<const std::string> cells) {
    // A short row is refused before any cell is indexed, so rows with fewer than five cells never
    // reach cells[4].
    if (cells.size() < FRAME_LIST_COLUMNS) return std::nullopt;
    const auto format = FormatOfCell(cells[FRAME_LIST_FORMAT_COLUMN]);
    const auto type = TypeOfCell(cells[FRAME_LIST_TYPE_COLUMN]);
    auto id = ParseFrameId(cells[FRAME_LIST_ID_COLUMN]);
    const auto data = ParseFrameData(cells[FRAME_LIST_DATA_COLUMN]);
    // All four cells are parsed before any is checked, and a single failure drops the whole row.
    if (!format || !type || !id || !data) return std::nullopt;
    // The data cell goes in as dataText exactly as entered, not as reformatted from the parsed
    // bytes.
    return ComposeFrame(*format, *type, std::move(*id), *data, cells[FRAME_LIST_DATA_COLUMN]);
}

std::vector<std::string> FrameListDataRow(std::string number, FrameFormat format, uint32_t id,
                                          std::span<const uint8_t> data, bool english) {
    char idText[9];
    // %08X always gives eight digits for a 32-bit value: 0x123 becomes "00000123", which fills
    // idText with its terminator.
    std::snprintf(idText, sizeof idText, "%08X", static_cast<unsigned>(id));
    std::string dataText;
    for (const uint8_t byte : data) {
        char hex[4];
        // A space comes before every byte but the first: {0x0A, 0xFF} gives "0A FF", and no bytes
        // give an empty cell.
        std::snprintf(hex, sizeof hex, dataText.empty() ? "%02X" : " %02X", byte);
        dataText += hex;
    }
    return {std::move(number), FormatText(format, english), TypeText(FrameType::Data, english), idText, dataText};
}

std::vector<std::string> FrameListRowOf(std::string number, const CanFrame& frame, bool english) {
    // A remote frame gets an empty span and so an empty data cell; other frames list their carried
    // bytes, not their declared length.
    const std::span<const uint8_t> data(frame.data.data(), frame.remote() ? 0 : frame.carried);
    std::vector<std::string> cells =
        FrameListDataRow(std::move(number), frame.format, BusIdentifier(frame), data, english);
    // FrameListDataRow always writes the data type, so the cell is overwritten with the frame's
    // own type, which may be remote.
    cells[FRAME_LIST_TYPE_COLUMN] = TypeText(frame.type, english);
    return cells;
}

std::vector<std::string> NewFrameListRow(size_t rowCount, bool english) {
    static constexpr uint8_t kCounting[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // The new row's number is rowCount itself: behind three rows it is numbered "3".
    return FrameListDataRow(std::to_string(rowCount), FrameFormat::Extended, 0, kCounting, english);
}

std::vector<std::string> FrameListComboItems(size_t column, bool english) {
    if (column == FRAME_LIST_FORMAT_COLUMN) return FrameFormatEntries(english);
    if (column == FRAME_LIST_TYPE_COLUMN) return FrameTypeEntries(english);
    return {};
}

}  // namespace tovrin
