// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sniff_screen.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "logs/log_fields.h"

namespace tovrin::cli {
namespace {

constexpr const char* CLEAR_LINE_END = "\x1b[K";
constexpr const char* CLEAR_BELOW = "\x1b[J";
constexpr const char* REVERSE = "\x1b[7m";
constexpr const char* PLAIN = "\x1b[0m";
constexpr int FIXED_LINES = 3;  // head, column names, keys

// A line of the screen, counted from 1, put in its place whatever the terminal does with
// line ends.
std::string Line(int number, const std::string& text) {
    // CSI row;1H moves the cursor to column 1 of that row, and the erase after the text wipes any
    // longer text left there by the previous picture.
    return "\x1b[" + std::to_string(number) + ";1H" + text + CLEAR_LINE_END;
}

std::string RowText(const SnifferRow& row) {
    char head[32];
    // Both identifier fields come to ten characters before the length (three digits plus seven
    // spaces, or eight digits plus two), so the columns line up whatever mix of identifiers the
    // list holds.
    std::snprintf(head, sizeof head, row.extended ? "%08" PRIX32 "  %u   " : "%03" PRIX32 "       %u   ", row.id,
                  static_cast<unsigned>(row.length));
    std::string text = head;
    // Always eight byte columns; a byte past the length becomes three spaces so count, rate and
    // cycle stay in their columns.
    for (size_t i = 0; i < 8; ++i) {
        if (i >= row.length) {
            text += "   ";
            continue;
        }
        std::string byte;
        AppendHexByte(byte, row.data[i]);
        // A byte shows in reverse when any of its eight bits is set in changedBits.
        const bool changed = (row.changedBits >> (8 * i)) & 0xFF;
        // The separating space comes after PLAIN, so reverse video covers only the two digits.
        text += changed ? REVERSE + byte + PLAIN + " " : byte + " ";
    }
    char tail[64];
    std::snprintf(tail, sizeof tail, " %10" PRIu64 "  %8.1f  %8.1f", row.count, row.rateHz, row.cycleMs);
    return text + tail;
}

}  // namespace

std::string SniffScreen(const std::vector<SnifferRow>& rows, SnifferOrder order, bool notched, int lines) {
    // Rows get what the three fixed lines leave, never below zero: 24 lines give room for 21 rows.
    const size_t room = static_cast<size_t>(std::max(0, lines - FIXED_LINES));
    std::string head = "tovrin-cli sniff  " + std::to_string(rows.size()) + " identifiers, by " +
                       (order == SnifferOrder::Id ? "identifier" : "rate") + (notched ? ", notched" : "");
    // With 30 identifiers on 24 lines the head ends in ", 9 below the screen".
    if (rows.size() > room) head += ", " + std::to_string(rows.size() - room) + " below the screen";
    std::string screen =
        Line(1, head) + Line(2, "ID        LEN  DATA                          COUNT    RATE/s  CYCLE/ms");
    // line is the next free screen line; it stays 3 when no row fits.
    int line = 3;
    for (size_t i = 0; i < rows.size() && i < room; ++i) screen += Line(line++, RowText(rows[i]));
    // Everything from the line after the last row down is erased, which removes rows of an
    // earlier, longer list.
    screen += "\x1b[" + std::to_string(line) + ";1H" + CLEAR_BELOW;
    // The keys on the last line, wherever the rows end.
    return screen +
           Line(std::max(line, lines), std::string("n notch changing bits  c clear notches  s sort  q quit  ") +
                                           REVERSE + "  " + PLAIN + " changed in the last second");
}

}  // namespace tovrin::cli
