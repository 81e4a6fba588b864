// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "controls/list_model.h"

namespace tovrin {

// A list stored as one settings value: the row count, a colon, then every cell of every
// row, each followed by a semicolon ("2:0;00000123;1;000007FF;").

// A row count larger than the cells behind it gives empty rows, as many as a value of
// this many characters, or of its own length if longer, holds at one character per cell.
constexpr size_t LIST_COUNT_CAP_CHARS = 4095;

// A cell cannot hold the separator: ';' (and a line break, which would end the
// settings line) is stored as a space. Identifier and data texts read a space exactly
// as they read ';', so a frame keeps its meaning.
std::string FormatListValue(const ListCells& rows);

// Reads the whole value, however long. No colon: no rows. Cells the value lacks are
// empty; a damaged row count is capped as LIST_COUNT_CAP_CHARS says.
ListCells ParseListValue(std::string_view value, size_t columnCount);

}  // namespace tovrin
