// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/receive_id_filter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "config/identifier_text.h"

namespace tovrin {
namespace {

constexpr size_t PACKET_ID_LIMIT = 255;  // the packet's count is one byte

}  // namespace

Checked<ReceiveIdRow> NewReceiveIdRow(size_t rowCount) {
    // 9 rows still accept a tenth, numbered "9"; at 10 rows the add is refused.
    if (rowCount >= RECEIVE_ID_ROW_LIMIT) return Checked<ReceiveIdRow>::Refuse(RECEIVE_ID_LIMIT_MESSAGE);
    // The number is the new row's position counted from 0, so the first row reads "0".
    return Checked<ReceiveIdRow>::Accept({std::to_string(rowCount), std::string(NEW_RECEIVE_ID)});
}

std::optional<size_t> ReceiveIdRowToDelete(size_t rowCount) {
    if (rowCount == 0) return std::nullopt;
    // The index of the last row, 0 for a one-row list.
    return rowCount - 1;
}

Checked<Bytes> BuildEnableReceiveIds(std::span<const std::string> idCells) {
    std::vector<uint32_t> ids;
    // Cells past the 255th are neither checked nor sent.
    for (const std::string& cell : idCells.first(std::min(idCells.size(), PACKET_ID_LIMIT))) {
        const std::optional<uint32_t> id = ParseIdentifierText(cell);
        // The first unreadable cell refuses the whole list, so no packet is built from the cells
        // before it.
        if (!id) return Checked<Bytes>::Refuse(ID_ERROR_MESSAGE);
        ids.push_back(*id);
    }
    return Checked<Bytes>::Accept(BuildReceiveIdsPacket(ids));
}

// An empty identifier list gives a packet with a count of 0.
Bytes BuildDisableReceiveIds() { return BuildReceiveIdsPacket({}); }

}  // namespace tovrin
