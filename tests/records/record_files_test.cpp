// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/record_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "records/auto_save.h"
#include "records/auto_save_name.h"
#include "records/record_text_file.h"
#include "records/save_path.h"
#include "records/xls_writer.h"
#include "support/temp_dir.h"
#include "support/workbook_reader.h"

namespace tovrin {
namespace {

TrafficRecord Record(const std::string& no, const std::string& direction) {
    // All records share every column except the number and the direction text, so rows differ only
    // there.
    return TrafficRecord({no, direction, "14:03:27:045", "Data frame", "Standard frame", "00000123", "2", "11 22 "});
}

TrafficList ListOf(int rows) {
    TrafficList list;
    // Calling ReplaceAt at each next index builds the list in order.
    for (int i = 0; i < rows; ++i) list.ReplaceAt(i, Record(std::to_string(i), "Receive"));
    return list;
}

std::vector<std::string> Cells(const TrafficRecord& record) {
    // The record's texts as a vector, for comparison with a sheet row read back.
    const TrafficTexts texts = record.Texts();
    return {texts.begin(), texts.end()};
}

std::vector<std::string> Names(bool english) {
    const auto& names = WorkbookColumnNames(english);
    return {names.begin(), names.end()};
}

TEST(RecordFiles, TextFileGetsHeaderRowsAndAppendedRows) {
    test::TempDir dir;
    const std::string path = dir.File("r.txt");
    // The file holds old content first, so Create must truncate it: the expected text begins with
    // the header.
    test::WriteFileBytes(path, "old content that must go");
    // false selects Chinese texts, hence RecordHeaderLine(false); the rows keep their own texts as
    // made.
    const auto writer = MakeRecordWriter(RecordFormat::Text, path, false);
    const TrafficList list = ListOf(2);
    EXPECT_EQ(writer->Create(list).error, "");
    // Append adds one line and no second header.
    EXPECT_EQ(writer->Append(Record("2", "Send")).error, "");
    EXPECT_EQ(test::ReadFileBytes(path), RecordHeaderLine(false) + RecordLine(list.row(0)) + RecordLine(list.row(1)) +
                                             RecordLine(Record("2", "Send")));
}

// A list of several megabytes reaches the file whole, in list order, and anew each time.
TEST(RecordFiles, LongListIsWrittenWholeAndReplacesTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.File("r.txt");
    // 40000 rows pass 3 MiB (3u << 20 = 3,145,728 bytes), as the assertion below checks.
    const TrafficList list = ListOf(40000);
    std::string expected = RecordHeaderLine(true);
    for (int i = 0; i < list.size(); ++i) expected += RecordLine(list.row(i));
    ASSERT_GT(expected.size(), 3u << 20);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(MakeRecordWriter(RecordFormat::Text, path, true)->Create(list).error, "");
        // Using == inside EXPECT_TRUE stops gtest from printing two multi-megabyte strings on
        // failure. The second pass, with a new writer, shows Create replaces the file rather than
        // appending.
        EXPECT_TRUE(test::ReadFileBytes(path) == expected) << "pass " << pass;
    }
}

TEST(RecordFiles, EmptyListGivesTheHeaderOnly) {
    test::TempDir dir;
    const std::string path = dir.File("r.txt");
    // With no rows, Create still writes the header.
    EXPECT_EQ(MakeRecordWriter(RecordFormat::Text, path, true)->Create(TrafficList{}).error, "");
    EXPECT_EQ(test::ReadFileBytes(path), RecordHeaderLine(true));
}

TEST(RecordFiles, WorkbookKeepsItsColumnsWhenRowsOfTheOtherLanguageFollow) {
    test::TempDir dir;
    const std::string path = dir.File("r.xls");
    // false makes the column names Chinese, and they stay so although the listed rows say Receive
    // and the appended one 发送.
    const auto writer = MakeRecordWriter(RecordFormat::Workbook, path, false);
    const TrafficList list = ListOf(2);
    EXPECT_EQ(writer->Create(list).error, "");
    EXPECT_EQ(writer->Append(Record("2", "发送")).error, "");
    const test::SheetReadBack sheet = test::ReadWorkbook(path);
    // Four sheet rows: the names row, two from Create and one from Append.
    ASSERT_EQ(sheet.cells.size(), 4u);
    EXPECT_EQ(sheet.cells[0], Names(false));
    EXPECT_EQ(sheet.cells[1], Cells(list.row(0)));
    EXPECT_EQ(sheet.cells[2], Cells(list.row(1)));
    EXPECT_EQ(sheet.cells[3], Cells(Record("2", "发送")));
}

TEST(RecordFiles, FullWorkbookSaysSoInsteadOfGrowing) {
    test::TempDir dir;
    const std::string path = dir.File("r.xls");
    const auto writer = MakeRecordWriter(RecordFormat::Workbook, path, true);
    // XLS_MAX_ROWS rows fill the sheet, so Create succeeds but sets sheetFull.
    const RecordFileResult created = writer->Create(ListOf(XLS_MAX_ROWS));
    EXPECT_EQ(created.error, "");
    EXPECT_TRUE(created.sheetFull);
    const auto size = std::filesystem::file_size(path);
    const RecordFileResult appended = writer->Append(Record("x", "Send"));
    EXPECT_TRUE(appended.sheetFull);
    // Append also reports sheetFull and leaves the file's size as it was.
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST(RecordFiles, FailuresNameTheFileAndTheReason) {
    test::TempDir dir;
    const std::string path = dir.File("no/such/dir/r.txt");
    for (const RecordFormat format : {RecordFormat::Text, RecordFormat::Workbook}) {
        const auto writer = MakeRecordWriter(format, path, true);
        // The message is the path, a colon and the system's text for a missing directory, and
        // Append gives the same for both formats.
        EXPECT_EQ(writer->Create(ListOf(1)).error, path + ": No such file or directory");
        EXPECT_EQ(writer->Append(Record("1", "Send")).error, path + ": No such file or directory");
    }
}

// The text file stays open between rows, yet one that could not be made is tried
// again with each row, and a new Create starts it over.
TEST(RecordFiles, TextFileIsMadeOnceItsDirectoryIsBack) {
    test::TempDir dir;
    const std::string path = dir.File("later/r.txt");
    const auto writer = MakeRecordWriter(RecordFormat::Text, path, true);
    // The directory does not exist yet, so Create and the first Append both fail.
    EXPECT_NE(writer->Create(ListOf(1)).error, "");
    EXPECT_NE(writer->Append(Record("1", "Send")).error, "");
    std::filesystem::create_directory(dir.File("later"));
    EXPECT_EQ(writer->Append(Record("2", "Send")).error, "");
    EXPECT_EQ(writer->Append(Record("3", "Send")).error, "");
    // Once the directory exists Append makes the file. It holds rows 2 and 3 only, with no header,
    // because Create failed and Append writes none.
    EXPECT_EQ(test::ReadFileBytes(path), RecordLine(Record("2", "Send")) + RecordLine(Record("3", "Send")));
    // A later Create writes the header and the list afresh, dropping the two earlier lines.
    EXPECT_EQ(writer->Create(ListOf(1)).error, "");
    EXPECT_EQ(writer->Append(Record("4", "Send")).error, "");
    EXPECT_EQ(test::ReadFileBytes(path),
              RecordHeaderLine(true) + RecordLine(ListOf(1).row(0)) + RecordLine(Record("4", "Send")));
}

// The file is kept open between rows; one deleted meanwhile is made again, not written
// where nobody can read it.
TEST(RecordFiles, ATextFileDeletedWhileInUseIsMadeAgain) {
    test::TempDir dir;
    const std::string path = dir.File("r.txt");
    const auto writer = MakeRecordWriter(RecordFormat::Text, path, true);
    // Append with no prior Create makes the file and writes the line without a header.
    EXPECT_EQ(writer->Append(Record("1", "Send")).error, "");
    std::filesystem::remove(path);
    EXPECT_EQ(writer->Append(Record("2", "Send")).error, "");
    // The file made again holds only the row appended after the removal.
    EXPECT_EQ(test::ReadFileBytes(path), RecordLine(Record("2", "Send")));
}

TEST(RecordFiles, WorkbookKeepsARowWhoseWriteFailedForTheNextWrite) {
    test::TempDir dir;
    const std::string path = dir.File("later/r.xls");
    const auto writer = MakeRecordWriter(RecordFormat::Workbook, path, true);
    // This Append fails because the directory is missing, yet row 0 is kept.
    EXPECT_NE(writer->Append(Record("0", "Send")).error, "");
    std::filesystem::create_directory(dir.File("later"));
    EXPECT_EQ(writer->Append(Record("1", "Send")).error, "");
    // 3 rows: the names row, row 0 from the failed write, and row 1.
    EXPECT_EQ(test::ReadWorkbook(path).rows, 3);
}

TEST(SavePath, AddsTheFilterExtensionUnlessTheNameHasOne) {
    struct Case {
        std::string typed;
        int filter;
        std::string path;
        std::optional<RecordFormat> format;
    } const cases[] = {
        {"records", 1, "records.txt", RecordFormat::Text},
        {"records", 2, "records.xls", RecordFormat::Workbook},
        {"/tmp/a.XLS", 1, "/tmp/a.XLS", RecordFormat::Text},  // text content under the typed name
        {"a.Txt", 2, "a.Txt", RecordFormat::Workbook},
        {".txt", 1, ".txt.txt", RecordFormat::Text},  // shorter than 5 characters
        {"数据.txt", 2, "数据.txt", RecordFormat::Workbook},
        {"run.log", 2, "run.log.xls", RecordFormat::Workbook},
        {"records", 0, "records", std::nullopt},
        {"records", 3, "records", std::nullopt},
    };
    // Filter 1 means text and 2 workbook; any other filter gives no format and leaves the name
    // unchanged. An extension already present is found regardless of case and kept, yet the format
    // follows the filter, not the name. A name under 5 characters, such as ".txt", always gets one
    // more.
    for (const Case& c : cases) {
        const SaveTarget target = SavePathFor(c.typed, c.filter);
        EXPECT_EQ(target.path, c.path) << c.typed;
        EXPECT_EQ(target.format, c.format) << c.typed;
    }
}

TEST(ExportPath, AddsTheFormatsExtensionUnlessTheNameEndsInIt) {
    struct Case {
        std::string typed;
        RecordFormat format;
        std::string path;
    } const cases[] = {
        {"bus", RecordFormat::CandumpLog, "bus.log"},
        {"bus", RecordFormat::CandumpLogWithDirection, "bus.log"},
        {"bus", RecordFormat::AscLog, "bus.asc"},
        {"bus", RecordFormat::CsvLog, "bus.csv"},
        {"/tmp/Bus.CSV", RecordFormat::CsvLog, "/tmp/Bus.CSV"},
        {"bus.log", RecordFormat::AscLog, "bus.log.asc"},
        {".asc", RecordFormat::AscLog, ".asc.asc"},
        {"总线.Log", RecordFormat::CandumpLog, "总线.Log"},
    };
    // Both candump formats share .log, and case is ignored. A different extension is kept and
    // extended, so "bus.log" becomes "bus.log.asc", and a 4-character name gets another extension.
    for (const Case& c : cases) EXPECT_EQ(ExportPathFor(c.typed, c.format), c.path) << c.typed;
}

// 2026-03-04 09:05:07.045; the name pads each field to two digits.
const LocalTime kTime{2026, 3, 4, 9, 5, 7, 45, 0};

TEST(AutoSaveName, FromTheLocalTimeWithASuffixWhileTaken) {
    const auto none = [](const std::string&) { return false; };
    // Text files end in lower-case .txt and workbooks in upper-case .XLS.
    EXPECT_EQ(AutoSaveNamer().Next(kTime, RecordFormat::Text, none), "20260304_090507.txt");
    EXPECT_EQ(AutoSaveNamer().Next(kTime, RecordFormat::Workbook, none), "20260304_090507.XLS");
    const auto firstTwoTaken = [](const std::string& name) {
        return name == "20260304_090507.txt" || name == "20260304_090507_1.txt";
    };
    // The namer tries the bare name, then _1, _2 and so on, until the check says the name is free.
    EXPECT_EQ(AutoSaveNamer().Next(kTime, RecordFormat::Text, firstTwoTaken), "20260304_090507_2.txt");
}

// Names made within one second never repeat, and each costs about one look at the
// folder however many came before it in that second.
TEST(AutoSaveName, ABurstWithinOneSecondChecksEachNameOnce) {
    AutoSaveNamer namer;
    std::set<std::string> made;
    size_t checks = 0;
    const auto taken = [&](const std::string& name) {
        ++checks;
        // A name counts as taken once made; _5 stands for a file that was already there.
        return made.count(name) != 0 || name == "20260304_090507_5.txt";  // one file was there before
    };
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(made.insert(namer.Next(kTime, RecordFormat::Text, taken)).second);
    // The 3000 names are the bare one, _1 to _4, and _6 to _3000, with _5 found taken. Each free
    // name costs one check and _5 one more, 3001 in all, so each call resumes from the last suffix
    // it gave within the second.
    EXPECT_EQ(checks, 3001u);
    EXPECT_TRUE(made.count("20260304_090507_3000.txt"));

    LocalTime next = kTime;
    ++next.second;
    // The new second's name is not taken, so the bare name comes back.
    EXPECT_EQ(namer.Next(next, RecordFormat::Text, taken), "20260304_090508.txt") << "a new second starts afresh";
}

TEST(AutoSave, StartRollAndAppendWithinOneSecond) {
    test::TempDir dir;
    AutoSaveFile autoSave(dir.path().string());
    // Before Start there is no file, and Append returns no error and writes nothing.
    EXPECT_EQ(autoSave.Append(Record("0", "Send")).error, "");  // nothing started: nothing written
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    const TrafficList list = ListOf(2);
    // Start names the file from the time and writes the header and the whole list, in English as
    // asked.
    EXPECT_EQ(autoSave.Start(RecordFormat::Text, kTime, list, true).error, "");
    EXPECT_EQ(autoSave.fileName(), "20260304_090507.txt");
    const std::string started = dir.File(autoSave.fileName());
    EXPECT_EQ(test::ReadFileBytes(started), RecordHeaderLine(true) + RecordLine(list.row(0)) + RecordLine(list.row(1)));

    // A roll-over in the same second must not replace the file just finished.
    EXPECT_EQ(autoSave.Roll(RecordFormat::Text, kTime, list, false).error, "");
    // Roll in the same second finds the bare name taken and adds _1; the started file's contents
    // are checked unchanged below.
    EXPECT_EQ(autoSave.fileName(), "20260304_090507_1.txt");
    EXPECT_EQ(autoSave.Append(Record("2", "Send")).error, "");
    // A text file started by Roll gets only the header, Chinese here, and the rows appended after
    // it; the list is not written.
    EXPECT_EQ(test::ReadFileBytes(dir.File(autoSave.fileName())),
              RecordHeaderLine(false) + RecordLine(Record("2", "Send")));
    EXPECT_EQ(test::ReadFileBytes(started), RecordHeaderLine(true) + RecordLine(list.row(0)) + RecordLine(list.row(1)));

    // A workbook started by a roll-over holds the whole list.
    EXPECT_EQ(autoSave.Roll(RecordFormat::Workbook, kTime, list, true).error, "");
    // The workbook name has a different extension, so the bare name is free again.
    EXPECT_EQ(autoSave.fileName(), "20260304_090507.XLS");
    const test::SheetReadBack sheet = test::ReadWorkbook(dir.File(autoSave.fileName()));
    // The names row plus the two list rows.
    ASSERT_EQ(sheet.cells.size(), 3u);
    EXPECT_EQ(sheet.cells[0], Names(true));
    EXPECT_EQ(sheet.cells[2], Cells(list.row(1)));
}

}  // namespace
}  // namespace tovrin
