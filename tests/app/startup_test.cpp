// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/captions.h"
#include "app/control_ids.h"
#include "controls/list_syntax.h"
#include "support/dialog_fixture.h"

namespace tovrin {
namespace {

using test::DialogTest;

// Each test sets the fake platform's ports or writes a settings text, then calls Start, which
// builds the dialog from them. A test may call Start again to rebuild from whatever the dialog has
// saved in the meantime.
class Startup : public DialogTest {};

// No settings are written here, so every value shown comes from the defaults.
TEST_F(Startup, EmptySettingsGiveTheDefaultsInEnglish) {
    // The second port has an empty description and is still listed; entry 0 is chosen because no
    // remembered name exists.
    platform.ports = std::vector<PortInfo>{{"/dev/ttyUSB0", "adapter"}, {"/dev/ttyUSB1", ""}};
    Start();

    EXPECT_TRUE(dlg->english());
    EXPECT_EQ(C(id::PORT).selection, 0);
    EXPECT_EQ(C(id::PORT).text, "/dev/ttyUSB0");
    // The virtual port is appended after the platform's ports, so with two ports it is the third
    // and last item.
    EXPECT_EQ(C(id::PORT).items.back(), VIRTUAL_PORT_NAME);
    EXPECT_EQ(C(id::COM_BAUD).text, "2000000");
    EXPECT_EQ(C(id::INTERVAL).text, "1000");
    EXPECT_EQ(C(id::BUFFER_FRAMES).text, "5000");
    EXPECT_EQ(C(id::FRAME_TYPE).text, "Extended Frame");
    EXPECT_EQ(C(id::WORK_MODE).text, "Normal mode");
    EXPECT_EQ(C(id::SEND_ROWS[0].frameType).text, "Data frame");
    EXPECT_EQ(C(id::SEND_ROWS[3].identifier).text, "00000003");
    EXPECT_EQ(C(id::SEND_ROWS[7].data).text, "11 22 33 44 55 66 77 88");
    EXPECT_EQ(C(id::BUS_STATE).text, "Normal");
    // The language combo reads Chinese while english() is true, so it shows the other language
    // rather than the current one.
    EXPECT_EQ(C(id::LANGUAGE).text, "Chinese");
    // The refresh timer is registered under REFRESH_TIMER with the value 200.
    EXPECT_EQ(platform.timers.at(REFRESH_TIMER), 200);

    // The settings are already written after Start. COM is stored empty although entry 0 is shown,
    // while the default baud rate is stored as a value.
    const std::string ini = Settings();
    EXPECT_NE(ini.find("COM=\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("COM Baud rate=2000000\n"), std::string::npos) << ini;
}

TEST_F(Startup, EveryCaptionIsEnglishAndHiddenControlsStayHidden) {
    Start();
    // The check is driven by CaptionTable, so each control added to the table is checked with no
    // change here.
    for (const Caption& c : CaptionTable()) EXPECT_EQ(C(c.id).text, c.english) << c.id;
    // These are raw control numbers, and each must report not visible right after Start.
    for (int hidden : {1007, 1008, 1009, 1038, 1074, 1119, 1120}) EXPECT_FALSE(C(hidden).visible) << hidden;
}

TEST_F(Startup, CommandsThatNeedAPortStartDisabled) {
    Start();
    // OPEN is the only command checked enabled; each raw number in the list below must start
    // disabled.
    EXPECT_TRUE(C(id::OPEN).enabled);
    for (int off : {1014, 1012, 1045, 1075, 1085, 1092, 1099, 1106, 1113, 1023, 1031, 1036, 1034, 1044, 1049, 1074,
                    1073, 1069, 1018})
        EXPECT_FALSE(C(off).enabled) << off;
}

// The search for the remembered name begins at entry 1, reaches entry 0 last, ignores case and
// accepts a port whose name starts with the remembered text. With COM1, COM3 and COM10, "COM1"
// fails against COM3, then matches COM10, giving selection 2.
TEST_F(Startup, RememberedPortIsFoundByPrefixFromTheSecondEntry) {
    // remembered is the stored COM text, expected is the selection, and storedAfter is the COM
    // value found in the settings once Start has run.
    const struct {
        const char* remembered;
        int expected;
        const char* storedAfter;
    } cases[] = {
        {"COM1", 2, "COM1"},  // COM10 (entry 2) is met before COM1 (entry 0)
        {"com3", 1, "com3"},  // case ignored
        {"COM9", 0, ""},      // not listed: entry 0, and the name is cleared
        {"", 0, ""},          // empty finds nothing
    };
    // Ports and settings are set anew in every pass, so each Start sees the same three ports and
    // only the COM value differs.
    for (const auto& c : cases) {
        platform.ports = std::vector<PortInfo>{{"COM1", ""}, {"COM3", ""}, {"COM10", ""}};
        WriteSettings(std::string("[COM]\r\nCOM=") + c.remembered + "\r\nCOM Baud rate=115200\r\n");
        Start();
        EXPECT_EQ(C(id::PORT).selection, c.expected) << c.remembered;
        EXPECT_EQ(C(id::COM_BAUD).text, "115200");
        // The stored name is kept as written, so "com3" stays lower case, and the entry keeps the
        // CRLF ending the file was written with.
        EXPECT_NE(Settings().find(std::string("COM=") + c.storedAfter + "\r\n"), std::string::npos) << Settings();
    }
}

// -5 and 0 both lie below 1, so the defaults 1000 and 5000 are shown, just as with no setting at
// all.
TEST_F(Startup, StoredValuesBelowOneFallBack) {
    WriteSettings("[SEND SETTING]\r\nINTERVAL=-5\r\n[RECEIVE SETTING]\r\nTotal=0\r\n");
    Start();
    EXPECT_EQ(C(id::INTERVAL).text, "1000");
    EXPECT_EQ(C(id::BUFFER_FRAMES).text, "5000");
}

// TYPE and MODE are stored as English combo texts; each is found by its text and shown as written.
TEST_F(Startup, LanguageSwitchTurnsCaptionsChineseAndRestoresSelectionsByStoredText) {
    WriteSettings("[CAN]\r\nTYPE=Standard frame\r\nMODE=Silent mode\r\n");
    Start();
    EXPECT_EQ(C(id::FRAME_TYPE).text, "Standard frame");
    EXPECT_EQ(C(id::WORK_MODE).text, "Silent mode");

    // After the switch each caption takes the table's Chinese column, and each combo reselects the
    // item paired with the stored English text.
    dlg->OnLanguageSwitch();
    for (const Caption& c : CaptionTable()) EXPECT_EQ(C(c.id).text, c.chinese) << c.id;
    EXPECT_EQ(C(id::FRAME_TYPE).text, "标准帧") << "an English text finds its Chinese entry";
    EXPECT_EQ(C(id::WORK_MODE).text, "静默模式");
    // The list headings are rebuilt in the new language as well.
    EXPECT_EQ(C(id::TRAFFIC_LIST).items.front(), "序号");

    // A second switch brings back English and the same selections, while the settings still hold
    // the English TYPE.
    dlg->OnLanguageSwitch();
    EXPECT_EQ(C(id::FRAME_TYPE).text, "Standard frame");
    EXPECT_NE(Settings().find("TYPE=Standard frame"), std::string::npos) << "the switch does not rewrite settings";
}

// A list value is a row count, a colon, then every cell followed by ';'.
// "2:0;00000123;1;000007FF;" therefore holds two rows of two cells: {0, 00000123} and {1,
// 000007FF}.
TEST_F(Startup, StoredListsAreReloadedExactlyByEachSwitch) {
    WriteSettings(
        "[SEND SETTING]\r\nMUL FLAMES=1:0;Extended Frame;Data frame;00000000;00 01 02 03 04 05 06 07;\r\n"
        "[RECEIVE SETTING]\r\ncfgCANA.ini RECEIVE ID=2:0;00000123;1;000007FF;\r\n");
    Start();
    dlg->OnLanguageSwitch();
    dlg->OnLanguageSwitch();
    // After two switches there is still one frame row and there are two receive-ID rows, so each
    // reload replaces the lists instead of adding to them.
    ASSERT_EQ(dlg->frameList().RowCount(), 1u);
    EXPECT_EQ(dlg->frameList().Cell(0, 1), "Extended Frame");
    EXPECT_EQ(dlg->frameList().Cell(0, 4), "00 01 02 03 04 05 06 07");
    ASSERT_EQ(dlg->receiveIdList().RowCount(), 2u);
    EXPECT_EQ(dlg->receiveIdList().Cell(1, 1), "000007FF");
}

// The frame list grows a row per click; a thousand rows are far more than the old read
// length of a settings value held. A hand-edited receive-ID list may be as long.
TEST_F(Startup, StoredListsOfAnyLengthComeBackWhole) {
    // A thousand rows are built for each list, with frame rows alternating a Chinese and an
    // English frame-type cell. FormatListValue gives the value in the same form Start reads.
    ListCells frames, receiveIds;
    for (int i = 0; i < 1000; ++i) {
        frames.push_back({std::to_string(i), i % 2 ? "标准帧" : "Extended Frame", "Remote frame", std::to_string(i),
                          "00 01 02 03 04 05 06 07"});
        receiveIds.push_back({std::to_string(i), std::to_string(100000 + i)});
    }
    WriteSettings("[SEND SETTING]\nMUL FLAMES=" + FormatListValue(frames) +
                  "\n[RECEIVE SETTING]\ncfgCANA.ini RECEIVE ID=" + FormatListValue(receiveIds) + "\n");
    Start();
    // Every cell comes back exactly, whatever its language.
    EXPECT_EQ(dlg->frameList().Rows(), frames);
    EXPECT_EQ(dlg->receiveIdList().Rows(), receiveIds);

    // The click adds a frame row, making 1001, and the focus then leaves the receive-ID list. The
    // second Start below finds both lists in the settings exactly as they were.
    dlg->Click(id::FRAMES_ADD);
    dlg->LoseFocus(id::RECEIVE_ID_LIST);
    const ListCells framesAfter = dlg->frameList().Rows();
    ASSERT_EQ(framesAfter.size(), 1001u);
    Start();
    EXPECT_EQ(dlg->frameList().Rows(), framesAfter);
    EXPECT_EQ(dlg->receiveIdList().Rows(), receiveIds);
}

// Two different system command codes are sent, and only one of them opens the about box, so it is
// counted once.
TEST_F(Startup, AboutBoxOpensForItsSystemCommandOnly) {
    Start();
    dlg->SystemCommand(0x0013);
    dlg->SystemCommand(0xF060);
    EXPECT_EQ(platform.aboutShown, 1);
}

}  // namespace
}  // namespace tovrin
