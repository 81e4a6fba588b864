// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tovrin {

// Text and Workbook are the window's record files; the others are bus logs.
// CandumpLog has plain lines that every reader takes; CandumpLogWithDirection ends
// each line in T or R.
enum class RecordFormat { Text, Workbook, CandumpLog, CandumpLogWithDirection, AscLog, CsvLog };

}  // namespace tovrin
