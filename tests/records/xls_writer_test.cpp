// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/xls_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/workbook_reader.h"

namespace tovrin {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Writes tables of text cells to an .xls workbook with WriteWorkbook, then reads the file back
// with a test reader and checks every cell. Write adapts a table to the writer's callback, which
// asks for each cell by row and column. ExpectSheet then requires a single sheet named CAN with
// the header row followed by the data rows. The cases cover mixed-language text, an empty table,
// string data that spills across continuation records, the 65536-row sheet limit and a failed
// open.
const std::vector<std::string> kHeader = {"No",           "Direction", "Time_Scale",  "Frame_Type",
                                          "Frame_Format", "Frame_ID",  "Data_Length", "Data"};

WorkbookResult Write(const std::string& path, const std::vector<std::string>& header, const Table& rows) {
    return WriteWorkbook(path, "CAN", header, static_cast<int>(rows.size()),
                         [&](int r, int c) -> std::string_view { return rows[size_t(r)][size_t(c)]; });
}

void ExpectSheet(const test::SheetReadBack& sheet, const std::vector<std::string>& header, const Table& rows) {
    // An empty reader log means the reader reported nothing unexpected about the file.
    EXPECT_EQ(sheet.readerLog, "");
    EXPECT_EQ(sheet.sheets, 1);
    EXPECT_EQ(sheet.sheetName, "CAN");
    // The sheet has one more row than the data, for the header.
    ASSERT_EQ(sheet.rows, static_cast<int>(rows.size()) + 1);
    ASSERT_EQ(sheet.columns, static_cast<int>(header.size()));
    ASSERT_EQ(sheet.cells.size(), rows.size() + 1);
    EXPECT_EQ(sheet.cells[0], header);
    for (size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(sheet.cells[r + 1], rows[r]) << "row " << r + 1;
}

TEST(XlsWriter, TextCellsInBothLanguagesReadBackUnchanged) {
    test::TempDir dir;
    const std::vector<std::string> chinese = {"序号",   "传输方向", "时间标识", "帧类型",
                                              "帧格式", "帧ID",     "数据长度", "数据"};
    // The third row mixes quotes, a tab, an emoji, an empty cell, a leading-zero number text and a
    // single space. Each must read back as exactly the same text.
    const Table rows = {
        {"0", "接受", "14:03:27:045", "数据帧", "扩展帧", "18ff0001", "8", "01 02 03 04 05 06 07 08 "},
        {"1", "Send", "14:03:27:046", "Remote frame", "Extended Frame", "00000123", "0", ""},
        {"2", "'quoted'", "a\tb", "😀", "", "0", "00", " "},
    };
    const std::string path = dir.File("records.xls");
    const WorkbookResult result = Write(path, chinese, rows);
    EXPECT_EQ(result.error, "");
    // rowsWritten counts data rows only, without the header.
    EXPECT_EQ(result.rowsWritten, 3);
    EXPECT_FALSE(result.sheetFull);
    ExpectSheet(test::ReadWorkbook(path), chinese, rows);
}

TEST(XlsWriter, EmptyListGivesTheColumnNamesOnly) {
    test::TempDir dir;
    const std::string path = dir.File("empty.xls");
    EXPECT_EQ(Write(path, kHeader, {}).error, "");
    ExpectSheet(test::ReadWorkbook(path), kHeader, {});
}

TEST(XlsWriter, StringsSplitAcrossContinueRecordsSurvive) {
    // Far more string data than one record holds, in lengths that make the record
    // boundaries fall inside strings at many offsets; one string spans whole records.
    std::mt19937 random(11);
    const std::vector<std::string> pieces = {"a", "数", "Z9", "帧", " "};
    Table rows;
    for (int r = 0; r < 3000; ++r) {
        std::vector<std::string>& row = rows.emplace_back();
        for (size_t c = 0; c < kHeader.size(); ++c) {
            // The row-number prefix makes every string in the table different.
            std::string text = std::to_string(r) + ":";
            for (unsigned n = random() % 40; n > 0; --n) text += pieces[random() % pieces.size()];
            row.push_back(text);
        }
    }
    std::string huge;
    // 9000 characters in which every third one is 数, so 3000 of those and 6000 x. It goes into a
    // single Data cell so that it spans whole records.
    for (int i = 0; i < 9000; ++i) huge += i % 3 ? "x" : "数";
    rows[1500][7] = huge;
    test::TempDir dir;
    const std::string path = dir.File("big.xls");
    EXPECT_EQ(Write(path, kHeader, rows).error, "");
    ExpectSheet(test::ReadWorkbook(path), kHeader, rows);
}

TEST(XlsWriter, SheetHoldsAtMost65536Rows) {
    Table rows;
    for (int r = 0; r < 70000; ++r) {
        rows.push_back({std::to_string(r), "Receive", "10:00:00:000", "Data frame", "Standard frame", "00000123", "8",
                        "unique " + std::to_string(r)});
    }
    test::TempDir dir;
    const std::string path = dir.File("full.xls");
    const WorkbookResult result = Write(path, kHeader, rows);
    EXPECT_EQ(result.error, "");
    // 70000 rows are offered, but only 65535 fit beside the header row, and sheetFull reports the
    // cut.
    EXPECT_EQ(result.rowsWritten, 65535);
    EXPECT_TRUE(result.sheetFull);
    // Large enough that the FAT needs more sectors than the header can list.
    EXPECT_GT(std::filesystem::file_size(path), 109u * 128 * 512);

    // Only rows 0, 1 and 65535 are read back, so cells holds the header, the first data row and
    // the last written row, rows[65534].
    const test::SheetReadBack sheet = test::ReadWorkbook(path, "0,1,65535");
    EXPECT_EQ(sheet.readerLog, "");
    EXPECT_EQ(sheet.rows, 65536);
    ASSERT_EQ(sheet.cells.size(), 3u);
    EXPECT_EQ(sheet.cells[0], kHeader);
    EXPECT_EQ(sheet.cells[1], rows[0]);
    EXPECT_EQ(sheet.cells[2], rows[65534]);
}

TEST(XlsWriter, FailureNamesTheFileAndTheReason) {
    test::TempDir dir;
    const std::string path = dir.File("missing/records.xls");
    const WorkbookResult result = Write(path, kHeader, {});
    // The error is the path followed by the system's message for the failed open, and no rows
    // count as written.
    EXPECT_EQ(result.error, path + ": No such file or directory");
    EXPECT_EQ(result.rowsWritten, 0);
}

}  // namespace
}  // namespace tovrin
