// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/receiving_fixture.h"
#include "app/sending_fixture.h"
#include "records/record_files.h"
#include "records/record_text_file.h"
#include "support/case_name.h"
#include "support/workbook_reader.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using test::ReadFileBytes;
using Rows = std::vector<std::string>;

// Automatic files take this name plus .txt or .XLS, and a later file in the same second adds "_1".
constexpr const char* kAutoName = "20261211_140327";  // the fake clock's second

// Automatic files go to the working directory, so each test works in its own.
class InOwnDirectory {
public:
    // previous_ is initialised before this body runs, so it holds the old directory before the
    // change.
    explicit InOwnDirectory(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
    // The old directory is restored on destruction. Copying is deleted so that the restore happens
    // only once.
    ~InOwnDirectory() { std::filesystem::current_path(previous_); }
    InOwnDirectory(const InOwnDirectory&) = delete;
    InOwnDirectory& operator=(const InOwnDirectory&) = delete;

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
};

class RecordSaving : public test::ReceivingTest {
protected:
    // Every test begins with a started window.
    void SetUp() override { Start(); }

    std::string File(const std::string& name) const { return ReadFileBytes(dir.File(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }

    // The text file of the given rows of the list, under the English header.
    std::string TextOf(std::initializer_list<int> positions) const {
        std::string bytes = RecordHeaderLine(true);
        for (int p : positions) bytes += RecordLine(dlg->trafficList().row(p));
        return bytes;
    }

    // The fake save dialog returns this path and filter index: 1 for text, 2 for a workbook, and 0
    // for no filter.
    void SaveAs(const std::string& name, int filterIndex) {
        platform.saveChoice = SaveChoice{dir.File(name), filterIndex};
        dlg->Click(id::SAVE);
    }

    void FillList(int rows) {
        // The buffer is raised to 70000 so that up to 65537 rows fit without the list wrapping.
        dlg->Type(id::BUFFER_FRAMES, "70000");
        TrafficRecord record({"", "Receive", "14:03:27:045", "Data frame", "Standard frame", "00000123", "1", "aa "});
        for (int i = 0; i < rows; ++i) dlg->AddTrafficRecord(record, false);
    }

    // As a member, this object is destroyed before the base's members, so the working directory is
    // restored before dir goes away.
    InOwnDirectory inDir{dir.path()};
};

// This is the workbook's heading row in the chosen language.
Rows Names(bool english) {
    const auto& names = WorkbookColumnNames(english);
    return {names.begin(), names.end()};
}

// A typed name and a filter, the file name expected on disk, and whether that file holds a
// workbook.
struct ManualCase {
    const char* name;
    const char* typed;
    int filter;
    const char* written;
    bool workbook;
};

// An extension is added only when none was typed. The content follows the chosen filter, whatever
// extension was typed and in whatever case.
const ManualCase kManualCases[] = {
    {"NoExtensionTakesTheTextFilters", "out", 1, "out.txt", false},
    {"NoExtensionTakesTheWorkbookFilters", "out", 2, "out.xls", true},
    {"TypedXlsUnderTheTextFilterHoldsText", "out.xls", 1, "out.xls", false},
    {"TypedTxtInCapitalsUnderTheWorkbookFilterHoldsAWorkbook", "OUT.TXT", 2, "OUT.TXT", true},
};

class ManualSave : public RecordSaving, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualSave, EveryRowInListOrderInTheFilterFormat) {
    const ManualCase& c = GetParam();
    ReceiveFrame(0x123);
    ReceiveFrame(0x456, sim::PacketForm::FramePacket);
    SaveAs(c.typed, c.filter);
    // The exact filter texts that the dialog is given.
    EXPECT_EQ(platform.saveFilters, (Rows{"文本文档 (*.txt)", "Eecel工作簿 (*.xls)"}));
    EXPECT_TRUE(platform.boxes.empty());
    if (!c.workbook) {
        EXPECT_EQ(File(c.written), TextOf({0, 1}));
        return;
    }
    // The sheet is named "CAN" and has the heading row, then one row per list row with the same
    // cells.
    const test::SheetReadBack sheet = test::ReadWorkbook(dir.File(c.written));
    EXPECT_EQ(sheet.sheetName, "CAN");
    ASSERT_EQ(sheet.cells.size(), 3u);
    EXPECT_EQ(sheet.cells[0], Names(true));
    EXPECT_EQ(sheet.cells[1], Cells(0));
    EXPECT_EQ(sheet.cells[2], Cells(1));
}

INSTANTIATE_TEST_SUITE_P(Names, ManualSave, ::testing::ValuesIn(kManualCases), test::CaseName());

TEST_F(RecordSaving, TextLineOfAReceivedFrame) {
    ReceiveFrame(0x123);
    SaveAs("one", 1);
    // The cells are joined by five spaces and the line ends in CR LF.
    EXPECT_EQ(File("one.txt"), RecordHeaderLine(true) +
                                   "0     Receive     14:03:27:045     Data frame     Standard frame     00000123     "
                                   "2     11 22      \r\n");
}

TEST_F(RecordSaving, CancelOrNoFilterWritesNothing) {
    ReceiveFrame(0x123);
    // A reset choice stands for Cancel, and filter 0 for no filter; neither writes a file or shows
    // a box.
    platform.saveChoice.reset();
    dlg->Click(id::SAVE);
    SaveAs("out", 0);
    EXPECT_FALSE(Exists("out"));
    EXPECT_FALSE(Exists("out.txt"));
    EXPECT_FALSE(Exists("out.xls"));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(RecordSaving, ChineseFilesTakeTheChineseHeadings) {
    dlg->OnLanguageSwitch();
    SaveAs("empty", 1);
    EXPECT_EQ(File("empty.txt"), RecordHeaderLine(false));
    // The Chinese heading begins with these exact bytes, which pins the encoding it is written in.
    EXPECT_EQ(File("empty.txt").substr(0, 4), "\xD0\xF2\xBA\xC5");
    SaveAs("empty", 2);
    const test::SheetReadBack sheet = test::ReadWorkbook(dir.File("empty.xls"));
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0], Names(false));
}

TEST_F(RecordSaving, FileThatCannotBeWrittenIsToldWithItsNameAndReason) {
    ReceiveFrame(0x123);
    for (int filter : {1, 2}) {
        platform.boxes.clear();
        // The folder "missing" does not exist, so the box names the full path with its added
        // extension and the system's reason.
        SaveAs("missing/out", filter);
        ASSERT_EQ(platform.boxes.size(), 1u) << filter;
        EXPECT_NE(platform.boxes[0].text.find(dir.File(filter == 1 ? "missing/out.txt" : "missing/out.xls")),
                  std::string::npos)
            << platform.boxes[0].text;
        EXPECT_NE(platform.boxes[0].text.find("No such file or directory"), std::string::npos)
            << platform.boxes[0].text;
    }
}

TEST_F(RecordSaving, FullSheetKeepsTheFirstRecordsAndSaysSo) {
    // A sheet takes a heading row plus 65535 rows, 65536 in all, so the last two of the 65537 rows
    // are dropped.
    FillList(65537);
    SaveAs("big", 2);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "The sheet of " + dir.File("big.xls") +
                                          " is full: it holds rows 1 to 65535 of the 65537 in the list; rows 65536 "
                                          "to 65537 were not saved.");
    const test::SheetReadBack sheet = test::ReadWorkbook(dir.File("big.xls"), "65535");
    EXPECT_EQ(sheet.rows, 65536);
    ASSERT_EQ(sheet.cells.size(), 1u);
    // The one row read back is list position 65534, the last one kept.
    EXPECT_EQ(sheet.cells[0], Cells(65534));

    dlg->OnLanguageSwitch();
    platform.boxes.clear();
    SaveAs("big", 2);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(
        platform.boxes[0].text,
        dir.File("big.xls") + " 的工作表已满：只保存了列表 65537 行中的第 1 至 65535 行，第 65536 至 65537 行未保存。");
}

// Turning automatic saving on writes the current list first, then appends every received row in
// either packet form.
TEST_F(RecordSaving, AutomaticFileStartsWithTheListAndTakesEveryReceivedRow) {
    ReceiveFrame(0x1);
    ReceiveFrame(0x2);
    dlg->Click(id::AUTO_SAVE);
    const std::string name = std::string(kAutoName) + ".txt";
    EXPECT_EQ(File(name), TextOf({0, 1}));
    ReceiveFrame(0x3, sim::PacketForm::DataPacket);
    ReceiveFrame(0x4, sim::PacketForm::FramePacket);
    EXPECT_EQ(File(name), TextOf({0, 1, 2, 3}));
    EXPECT_TRUE(platform.boxes.empty());
}

// The row received while saving was off reaches only the new "_1" file, which repeats the whole
// list.
TEST_F(RecordSaving, TurningAutomaticSavingOffAndOnStartsAFileRepeatingTheList) {
    ReceiveFrame(0x1);
    dlg->Click(id::AUTO_SAVE);
    dlg->Click(id::AUTO_SAVE);
    ReceiveFrame(0x2);
    const std::string first = std::string(kAutoName) + ".txt";
    EXPECT_EQ(File(first), TextOf({0}));
    dlg->Click(id::AUTO_SAVE);
    EXPECT_EQ(File(std::string(kAutoName) + "_1.txt"), TextOf({0, 1}));
    EXPECT_EQ(File(first), TextOf({0}));
}

struct FormCase {
    const char* name;
    sim::PacketForm form;
};

class RollOver : public RecordSaving, public ::testing::WithParamInterface<FormCase> {};

TEST_P(RollOver, WrapStartsTheNextFileWithItsHeaderOnly) {
    // A buffer of 2 makes the third frame wrap the list.
    dlg->Type(id::BUFFER_FRAMES, "2");
    dlg->Click(id::AUTO_SAVE);
    ReceiveFrame(0x1, GetParam().form);
    ReceiveFrame(0x2, GetParam().form);
    // The full text is taken before the wrap replaces the rows.
    const std::string full = TextOf({0, 1});
    ReceiveFrame(0x3, GetParam().form);
    EXPECT_EQ(File(std::string(kAutoName) + ".txt"), full);
    EXPECT_EQ(File(std::string(kAutoName) + "_1.txt"), TextOf({0}));
    // After the wrap the list holds only the newest frame, at position 0.
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::FrameId], "00000003");
}

INSTANTIATE_TEST_SUITE_P(BothPacketForms, RollOver,
                         ::testing::Values(FormCase{"DataPacket", sim::PacketForm::DataPacket},
                                           FormCase{"FramePacket", sim::PacketForm::FramePacket}),
                         test::CaseName());

TEST_F(RecordSaving, StatisticsRowsAreNotSaved) {
    // In statistics mode, repeats of one ID make a single row, and no row is written after the
    // heading.
    dlg->Click(id::RECEIVE_ONLY);
    dlg->Click(id::STATISTICS);
    dlg->Click(id::AUTO_SAVE);
    ReceiveFrame(0x100);
    ReceiveFrame(0x100);
    EXPECT_EQ(dlg->trafficList().size(), 1);
    EXPECT_EQ(File(std::string(kAutoName) + ".txt"), RecordHeaderLine(true));
}

TEST_F(RecordSaving, AutomaticWorkbookRollsOverWithTheWholeList) {
    // The workbook option is created hidden, so it is shown before it can be clicked.
    dlg->controls().Show(id::AUTO_SAVE_XLS, true);  // created hidden
    dlg->Click(id::AUTO_SAVE_XLS);
    ReceiveFrame(0x1);
    dlg->Type(id::BUFFER_FRAMES, "2");
    dlg->Click(id::AUTO_SAVE);
    ReceiveFrame(0x2);
    // The oldest row is kept before frame 3 moves it off position 0.
    const Rows oldest = Cells(0);
    ReceiveFrame(0x3);
    const test::SheetReadBack first = test::ReadWorkbook(dir.File(std::string(kAutoName) + ".XLS"));
    ASSERT_EQ(first.cells.size(), 3u);
    EXPECT_EQ(first.cells[1], oldest);
    EXPECT_EQ(first.cells[2], Cells(1));
    // Unlike the text file, the next workbook starts again with the full one's rows, then the
    // current list's row 0.
    const test::SheetReadBack next = test::ReadWorkbook(dir.File(std::string(kAutoName) + "_1.XLS"));
    ASSERT_EQ(next.cells.size(), 4u);
    EXPECT_EQ(next.cells[1], oldest);
    EXPECT_EQ(next.cells[2], Cells(1));
    EXPECT_EQ(next.cells[3], Cells(0));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(RecordSaving, FullAutomaticWorkbookIsToldOnce) {
    // 65535 rows fill the sheet exactly, so enabling writes them with no box. The first received
    // row overflows the sheet, and the second adds no further box.
    FillList(65535);
    dlg->controls().Show(id::AUTO_SAVE_XLS, true);
    dlg->Click(id::AUTO_SAVE_XLS);
    dlg->Click(id::AUTO_SAVE);
    EXPECT_TRUE(platform.boxes.empty());
    ReceiveFrame(0x1);
    ReceiveFrame(0x2);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_NE(platform.boxes[0].text.find(std::string(kAutoName) + ".XLS"), std::string::npos)
        << platform.boxes[0].text;
}

TEST_F(RecordSaving, FailingDirectoryIsToldOncePerFile) {
    // The working directory is removed while it is current, so creating an automatic file in it
    // fails with ENOENT.
    const std::filesystem::path gone = dir.path() / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    dlg->Type(id::BUFFER_FRAMES, "2");
    dlg->Click(id::AUTO_SAVE);
    ReceiveFrame(0x1);
    ReceiveFrame(0x2);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_NE(platform.boxes[0].text.find(std::string(kAutoName) + ".txt: No such file or directory"),
              std::string::npos)
        << platform.boxes[0].text;
    ReceiveFrame(0x3);  // wraps: a new file, which fails as well
    ReceiveFrame(0x4);
    // Each new file that fails gets a box of its own.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_NE(platform.boxes[1].text.find(std::string(kAutoName) + "_1.txt"), std::string::npos)
        << platform.boxes[1].text;
}

// A sending fixture that works in its own directory, like RecordSaving.
class SavingBesideHiddenSends : public test::SendingTest {
protected:
    InOwnDirectory inDir{dir.path()};
};

// Hidden sent frames move the counter past the last row: the row saved is the one
// really placed, at the end of the list.
TEST_F(SavingBesideHiddenSends, SavesTheRowPlacedBelowTheCounter) {
    StartWithPort();
    dlg->Click(id::RECEIVE_ONLY);
    dlg->Click(id::AUTO_SAVE);
    // This send is hidden: it moves the record counter to 1 without adding a list row.
    dlg->Click(id::SEND_ROWS[0].button);
    ASSERT_EQ(dlg->recordCounter(), 1);
    // A received frame in the converter's byte form.
    for (uint8_t byte : test::Hex("AA C2 23 01 11 22 55")) dlg->OnRxByte(byte, 1, platform.now.epochMicros);
    ASSERT_EQ(dlg->trafficList().size(), 1);
    // The row takes the counter value 1 as its number, while it sits at list position 0.
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::No], "1");
    EXPECT_EQ(ReadFileBytes(dir.File(std::string(kAutoName) + ".txt")),
              RecordHeaderLine(true) + RecordLine(dlg->trafficList().row(0)));
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
}  // namespace tovrin
