// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/workbook_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/command_output.h"
#include "support/temp_dir.h"

namespace tovrin::test {
namespace {

// Prints the sheet with every text as hexadecimal UTF-8, so any character survives the pipe.
constexpr const char* kReader = R"(import io, sys, xlrd
log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], logfile=log)
sheet = book.sheet_by_index(0)
print(book.nsheets, sheet.name.encode('utf-8').hex() or '-', sheet.nrows, sheet.ncols)
rows = range(sheet.nrows) if sys.argv[2] == 'all' else [int(r) for r in sys.argv[2].split(',')]
for r in rows:
    print(' '.join((sheet.cell_value(r, c).encode('utf-8').hex() or '-') if sheet.cell_type(r, c) == xlrd.XL_CELL_TEXT
                   else 'x' for c in range(sheet.ncols)))
sys.stderr.write(log.getvalue())
)";

std::string FromHex(const std::string& hex) {
    // The script prints "-" for an empty text and "x" for a cell that is not text.
    if (hex == "-") return {};
    if (hex == "x") return "<not text>";
    std::string bytes;
    // Two hexadecimal digits make each byte; a lone trailing digit is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace

SheetReadBack ReadWorkbook(const std::string& path, const std::string& rowsWanted) {
    // The directory removes the script and the log when the function returns.
    TempDir dir;
    const std::string script = dir.File("read_workbook.py");
    const std::string log = dir.File("reader.log");
    WriteFileBytes(script, kReader);
    // The path is single-quoted so spaces survive the shell; rowsWanted is "all" or a
    // comma-separated list of row numbers; the reader's stderr goes to the log.
    const std::string command = "/usr/bin/python3 " + script + " '" + path + "' " + rowsWanted + " 2>" + log;
    const CommandOutput run = RunCommand(command);

    SheetReadBack sheet;
    sheet.readerLog = ReadFileBytes(log);
    // EXPECT_EQ records a failure but carries on, so a failed read still returns a sheet built
    // from whatever output there was.
    EXPECT_EQ(run.status, 0) << "python3-xlrd could not read " << path << ":\n" << sheet.readerLog;
    std::istringstream lines(run.output);
    std::string name;
    // The first line holds the sheet count, the hex sheet name, the row count and the column
    // count.
    lines >> sheet.sheets >> name >> sheet.rows >> sheet.columns;
    sheet.sheetName = FromHex(name);
    // The first getline takes what is left of the first line, normally empty and skipped; each
    // later line is one row with one word per column.
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::vector<std::string>& row = sheet.cells.emplace_back();
        for (std::string word; words >> word;) row.push_back(FromHex(word));
    }
    return sheet;
}

}  // namespace tovrin::test
