// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sniffer_cells.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "logs/log_fields.h"

namespace tovrin {

std::string SnifferIdText(uint32_t id, bool extended) {
    char text[16];
    // The padding is a minimum width: 0x7E gives "07E" and 0x18FF0001 gives "18FF0001". Sixteen
    // bytes hold any 32-bit value's eight digits.
    std::snprintf(text, sizeof text, extended ? "%08" PRIX32 : "%03" PRIX32, id);
    return text;
}

std::string SnifferDataText(const SnifferRow& row) {
    std::string text;
    // Clamped, so a length above the buffer's size never reads past it. Bytes are joined by single
    // spaces, with none leading.
    const size_t shown = std::min<size_t>(row.length, row.data.size());
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) text += ' ';
        AppendHexByte(text, row.data[i]);
    }
    return text;
}

std::string SnifferRateText(double rateHz) {
    char text[32];
    // Rounds to a whole number, so 9.6 Hz shows as "10".
    std::snprintf(text, sizeof text, "%.0f", rateHz);
    return text;
}

std::string SnifferCycleText(double cycleMs) {
    // A cycle of zero or less means there is no cycle yet, so the cell is empty.
    if (cycleMs <= 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", cycleMs);
    return text;
}

std::array<double, 16> SnifferDigitFades(const std::array<SnifferBit, 64>& grid) {
    std::array<double, 16> fades{};
    for (size_t bit = 0; bit < grid.size(); ++bit) {
        // Bits 4-7 of a byte are its high digit, written first.
        const size_t digit = bit / 8 * 2 + (bit % 8 < 4 ? 1 : 0);
        fades[digit] = std::max(fades[digit], grid[bit].fade);
    }
    return fades;
}

std::array<double, 64> SnifferHeat(const std::array<BitHeat, 64>& cells) {
    std::array<double, 64> heat{};
    uint64_t most = 0;
    for (const BitHeat& cell : cells) most = std::max(most, cell.changes);
    // With no changes anywhere, every heat stays 0 and the division by zero is avoided.
    if (most == 0) return heat;
    for (size_t bit = 0; bit < cells.size(); ++bit)
        heat[bit] = static_cast<double>(cells[bit].changes) / static_cast<double>(most);
    return heat;
}

}  // namespace tovrin
