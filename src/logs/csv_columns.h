// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace tovrin {

// The columns of a CSV log, in the order they are written. "Remote" came last, after
// files without it had been written: a file may lack it, and every other column keeps
// its place for whoever reads them by position.
inline constexpr std::array<std::string_view, 15> CSV_COLUMNS{
    "Time Stamp", "ID", "Extended", "Dir", "Bus", "LEN", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "Remote"};
enum CsvColumn : size_t {
    CSV_TIME,
    CSV_ID,
    CSV_EXTENDED,
    CSV_DIR,
    CSV_BUS,
    CSV_LENGTH,
    CSV_FIRST_DATA,
    CSV_REMOTE = 14
};
inline constexpr size_t CSV_DATA_CELLS = 8;

}  // namespace tovrin
