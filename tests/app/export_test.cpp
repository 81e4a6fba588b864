// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/receiving_fixture.h"
#include "records/record_files.h"
#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using test::ReadFileBytes;
using Filters = std::vector<std::string>;

// Every test starts with two received frames: 0x123, and 0x456 sent as a frame packet with 0x33,
// so exports have rows in a known order.
class Export : public test::ReceivingTest {
protected:
    void SetUp() override {
        Start();
        ReceiveFrame(0x123);
        ReceiveFrame(0x456, sim::PacketForm::FramePacket, 0x33);
    }

    void ExportAs(RecordFormat format, const std::string& name) {
        // The save dialog's answer is set in advance: the typed path and filter index 1.
        platform.saveChoice = SaveChoice{dir.File(name), 1};
        dlg->OnExportRecords(format);
    }

    // What the format's own writer makes of the list as it stands.
    std::string WrittenByWriter(RecordFormat format) const {
        const std::string path = dir.File("by-writer");
        EXPECT_EQ(MakeRecordWriter(format, path, dlg->english())->Create(dlg->trafficList()).error, "");
        return ReadFileBytes(path);
    }

    // The settings file is always in the directory, so it is left out and only the files an export
    // made remain.
    std::vector<std::string> FilesBesideTheSettings() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != "cfgCANA.ini") names.push_back(entry.path().filename().string());
        return names;
    }
};

// One record format with the filter text shown in each language, the file name the export should
// produce and text proving the rows were written.
struct FormatCase {
    const char* name;
    RecordFormat format;
    const char* englishFilter;
    const char* chineseFilter;
    const char* file;            // the typed name "out" with the format's extension
    const char* firstFrameText;  // a sign that the rows are in it
};

const FormatCase kFormats[] = {
    {"Candump", RecordFormat::CandumpLog, "candump log (*.log)", "candump 日志 (*.log)", "out.log", "tovrin0 123#1122"},
    {"CandumpWithDirection", RecordFormat::CandumpLogWithDirection, "candump log with direction (*.log)",
     "带收发方向的 candump 日志 (*.log)", "out.log", "tovrin0 123#1122 R"},
    {"Asc", RecordFormat::AscLog, "Vector ASC (*.asc)", "Vector ASC (*.asc)", "out.asc",
     " 123             Rx   d 2 11 22"},
    {"Csv", RecordFormat::CsvLog, "CSV (*.csv)", "CSV (*.csv)", "out.csv", ",00000123,false,Rx,0,2,11,22,"},
};

// Runs the Export fixture once per entry of kFormats.
class ExportFormat : public Export, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ExportFormat, WritesEveryRowAsTheFormatsWriterDoes) {
    const FormatCase& c = GetParam();
    ExportAs(c.format, "out");
    // The save dialog offers exactly one filter, that of the chosen format, in English.
    EXPECT_EQ(platform.saveFilters, Filters{c.englishFilter});
    EXPECT_TRUE(platform.boxes.empty());
    const std::string written = ReadFileBytes(dir.File(c.file));
    EXPECT_EQ(written, WrittenByWriter(c.format));
    EXPECT_NE(written.find(c.firstFrameText), std::string::npos) << written;
    // The first frame comes before 0x456 in the file, as it does in the list.
    EXPECT_LT(written.find(c.firstFrameText), written.find("456")) << "rows in list order";
}

TEST_P(ExportFormat, ChineseWindowNamesTheFileTypeInChinese) {
    // The frame received after the switch makes sure rows added in Chinese are also written as the
    // writer writes them.
    dlg->OnLanguageSwitch();
    ReceiveFrame(0x789);
    ExportAs(GetParam().format, "out");
    EXPECT_EQ(platform.saveFilters, Filters{GetParam().chineseFilter});
    EXPECT_EQ(ReadFileBytes(dir.File(GetParam().file)), WrittenByWriter(GetParam().format));
}

// CaseName names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Formats, ExportFormat, ::testing::ValuesIn(kFormats), test::CaseName());

TEST_F(Export, TypedExtensionIsKept) {
    // A typed extension is kept even in upper case, and no second extension is added.
    ExportAs(RecordFormat::CandumpLog, "bus.LOG");
    EXPECT_EQ(FilesBesideTheSettings(), std::vector<std::string>{"bus.LOG"});
}

TEST_F(Export, ShownRowsOnlyWritesThoseRowsInListOrderAndLeavesTheListWhole) {
    ReceiveFrame(0x789);
    platform.saveChoice = SaveChoice{dir.File("shown"), 1};
    const std::vector<int> shown{0, 2};
    // Rows 0 and 2 are 0x123 and 0x789; 0x456 is skipped, the written rows keep list order, and
    // the list itself still has three rows.
    dlg->OnExportShownRecords(RecordFormat::CandumpLog, shown);
    const std::string written = ReadFileBytes(dir.File("shown.log"));
    EXPECT_NE(written.find(" tovrin0 123#1122\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" tovrin0 789#1122\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("456#"), std::string::npos) << written;
    EXPECT_LT(written.find("123#"), written.find("789#"));
    EXPECT_EQ(dlg->trafficList().size(), 3);
    ExportAs(RecordFormat::CandumpLog, "all");
    EXPECT_NE(ReadFileBytes(dir.File("all.log")).find("456#"), std::string::npos);
}

TEST_F(Export, CancelWritesNothing) {
    // With no save answer the dialog is still asked once, but nothing is written and no box
    // appears.
    platform.saveChoice.reset();
    dlg->OnExportRecords(RecordFormat::CsvLog);
    EXPECT_EQ(platform.saveFilters.size(), 1u) << "the dialog was asked";
    EXPECT_TRUE(FilesBesideTheSettings().empty());
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(Export, TheWindowsOwnRecordFilesAreNotExported) {
    // Text and Workbook exports never open the save dialog and never write a file.
    for (RecordFormat format : {RecordFormat::Text, RecordFormat::Workbook}) ExportAs(format, "out");
    EXPECT_TRUE(platform.saveFilters.empty());
    EXPECT_TRUE(FilesBesideTheSettings().empty());
}

TEST_F(Export, FileThatCannotBeWrittenIsToldOnceWithItsNameAndReason) {
    for (const FormatCase& c : kFormats) {
        platform.boxes.clear();
        // The folder does not exist, so each format shows one box that names the full path with
        // the format's extension and the system's reason.
        ExportAs(c.format, "missing/out");
        ASSERT_EQ(platform.boxes.size(), 1u) << c.name;
        const std::string& text = platform.boxes[0].text;
        EXPECT_NE(text.find(dir.File(std::string("missing/") + c.file) + ": No such file or directory"),
                  std::string::npos)
            << text;
    }
}

}  // namespace
}  // namespace tovrin
