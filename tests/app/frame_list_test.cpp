// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/control_ids.h"
#include "sending_fixture.h"

namespace tovrin {
namespace {

using Packets = std::vector<std::string>;

// The cells of a row that Add creates, after its index, each followed by ';' as they are stored.
constexpr const char* kNewRowCells = "Extended Frame;Data frame;00000000;00 01 02 03 04 05 06 07;";

class FrameList : public test::SendingTest {
protected:
    // Rows 0.. of standard data frames whose identifiers count from 1.
    void CountingRows(int count) {
        // Replaces the whole list with standard data rows: row i has identifier i + 1 and no data.
        ListCells rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({std::to_string(i), "Standard frame", "Data frame", std::to_string(i + 1), ""});
        dlg->frameList().ReplaceRows(rows);
    }
    // The packet a counted row transmits; it holds only for one-digit identifiers, e.g. Counted(2)
    // is "AA C0 02 00 55".
    static std::string Counted(int id) { return "AA C0 0" + std::to_string(id) + " 00 55"; }

    // Fires the send timer by hand, one row per call.
    void Tick() { dlg->OnTimer(SEND_TIMER); }
    bool Running() const { return platform.TimerRunning(SEND_TIMER); }
    // Send multiple / Stop / row 1's send button.
    std::vector<bool> RunButtons() const {
        return {C(id::SEND_MULTIPLE).enabled, C(id::STOP_SENDING).enabled, C(id::SEND_ROWS[0].button).enabled};
    }
};

// The expected enabled states of Send multiple, Stop and row 1's send button when idle and while
// running.
const std::vector<bool> kIdle{true, false, true};
const std::vector<bool> kRunning{false, true, true};

TEST_F(FrameList, AddDeleteAndClearKeepTheStoredList) {
    Start();
    for (int i = 0; i < 3; ++i) dlg->Click(id::FRAMES_ADD);
    // The list is stored as its row count, a colon, then each row's cells joined by ';'; after
    // three adds the new last row is selected and focused.
    EXPECT_EQ(SendSetting("MUL FLAMES"),
              std::string("3:0;") + kNewRowCells + "1;" + kNewRowCells + "2;" + kNewRowCells);
    EXPECT_EQ(dlg->frameList().SelectedRow(), 2u);
    EXPECT_EQ(dlg->frameList().FocusedRow(), 2u);

    // Always the last row goes, whichever is selected.
    dlg->frameList().SelectRow(0);
    // Delete always removes the last row, here row 2 although row 0 is selected, and the selection
    // moves to the new last row.
    dlg->Click(id::FRAMES_DELETE);
    EXPECT_EQ(SendSetting("MUL FLAMES"), std::string("2:0;") + kNewRowCells + "1;" + kNewRowCells);
    EXPECT_EQ(dlg->frameList().SelectedRow(), 1u);

    // Clearing stores "0:", and Delete on an empty list changes nothing.
    dlg->Click(id::FRAMES_CLEAR);
    EXPECT_EQ(SendSetting("MUL FLAMES"), "0:");
    dlg->Click(id::FRAMES_DELETE);
    EXPECT_EQ(SendSetting("MUL FLAMES"), "0:");
    EXPECT_EQ(dlg->frameList().RowCount(), 0u);
}

TEST_F(FrameList, AFrameFromTheTrafficListIsAddedAsARowThatSendsItAndIsKept) {
    Start();
    dlg->Click(id::FRAMES_ADD);
    CanFrame data;
    data.id = 0x123;
    data.length = data.carried = 3;
    data.data = {0x0A, 0xFF, 0x01};
    CanFrame remote;
    remote.id = 0x18DAF110;
    remote.format = FrameFormat::Extended;
    remote.type = FrameType::Remote;
    remote.length = 8;
    // Added frames take the next index, an eight-digit identifier and spaced upper-case data
    // bytes; a remote frame's data cell is empty, and the selection follows the row just added.
    dlg->OnAddFrameToList(data);
    dlg->OnAddFrameToList(remote);
    EXPECT_EQ(dlg->frameList().RowCells(1),
              (std::vector<std::string>{"1", "Standard frame", "Data frame", "00000123", "0A FF 01"}));
    EXPECT_EQ(dlg->frameList().RowCells(2),
              (std::vector<std::string>{"2", "Extended Frame", "Remote frame", "18DAF110", ""}));
    EXPECT_EQ(dlg->frameList().SelectedRow(), 2u);
    EXPECT_EQ(SendSetting("MUL FLAMES"), std::string("3:0;") + kNewRowCells +
                                             "1;Standard frame;Data frame;00000123;0A FF 01;"
                                             "2;Extended Frame;Remote frame;18DAF110;;");
}

TEST_F(FrameList, NewRowsTakeTheCurrentLanguage) {
    Start();
    // After the switch, a new row takes the Chinese texts for its format and type.
    dlg->OnLanguageSwitch();
    dlg->Click(id::FRAMES_ADD);
    EXPECT_EQ(dlg->frameList().RowCells(0),
              (std::vector<std::string>{"0", "扩展帧", "数据帧", "00000000", "00 01 02 03 04 05 06 07"}));
}

TEST_F(FrameList, DropDownsOfferTheSelectorTextsOfTheCurrentLanguage) {
    Start();
    dlg->frameList().ReplaceRows({{"0", "Standard frame", "Remote frame", "00000000", ""}});
    const struct {
        size_t column;
        std::vector<std::string> english, chinese;
    } cases[] = {
        {1, {"Standard frame", "Extended Frame"}, {"标准帧", "扩展帧"}},
        {2, {"Data frame", "Remote frame"}, {"数据帧", "远程帧"}},
    };
    for (const auto& c : cases) {
        // Columns 1 and 2 offer their two selector texts, and an edit preselects the cell's item:
        // "Standard frame" is item 0 of column 1 and "Remote frame" item 1 of column 2.
        EXPECT_EQ(dlg->OnFrameListGetItems(c.column), c.english);
        dlg->frameList().BeginEditAt(0, c.column);
        ASSERT_TRUE(dlg->frameList().Edit().has_value());
        EXPECT_EQ(dlg->frameList().Edit()->items, c.english);
        EXPECT_EQ(dlg->frameList().Edit()->selectedItem, c.column == 1 ? 0u : 1u);
    }
    // The index, identifier and data columns offer no items.
    for (size_t column : {0u, 3u, 4u}) EXPECT_TRUE(dlg->OnFrameListGetItems(column).empty()) << column;

    // An English cell shown in Chinese opens with nothing chosen.
    dlg->OnLanguageSwitch();
    dlg->frameList().ReplaceRows({{"0", "Standard frame", "Remote frame", "00000000", ""}});
    for (const auto& c : cases) {
        dlg->frameList().BeginEditAt(0, c.column);
        ASSERT_TRUE(dlg->frameList().Edit().has_value());
        EXPECT_EQ(dlg->frameList().Edit()->items, c.chinese);
        EXPECT_FALSE(dlg->frameList().Edit()->selectedItem.has_value());
    }
}

TEST_F(FrameList, CellEditsAreStoredWhenTheListLosesTheFocus) {
    Start();
    dlg->Click(id::FRAMES_ADD);
    dlg->frameList().BeginEditAt(0, 3);
    // Ending the edit alone leaves the stored list as it was; the edit is stored once the list
    // loses the focus.
    dlg->frameList().EndEdit("00000123");
    EXPECT_EQ(SendSetting("MUL FLAMES"), std::string("1:0;") + kNewRowCells);
    dlg->LoseFocus(id::FRAME_LIST);
    EXPECT_EQ(SendSetting("MUL FLAMES"), "1:0;Extended Frame;Data frame;00000123;00 01 02 03 04 05 06 07;");
}

TEST_F(FrameList, TheIntervalIsStoredAndGivesTheTimerPeriod) {
    // Typing stores INTERVAL at once, and the timer period is the interval but never below 10 ms:
    // 0, 5 and 10 give 10, while 11 gives 11.
    StartWithPort();
    CountingRows(1);
    const struct {
        const char* typed;
        int period;
    } cases[] = {{"0", 10}, {"5", 10}, {"10", 10}, {"11", 11}, {"250", 250}};
    for (const auto& c : cases) {
        dlg->Type(id::INTERVAL, c.typed);
        EXPECT_EQ(SendSetting("INTERVAL"), c.typed);
        dlg->Click(id::SEND_MULTIPLE);
        EXPECT_EQ(platform.timers[SEND_TIMER], c.period) << c.typed;
        dlg->Click(id::STOP_SENDING);
        EXPECT_FALSE(Running());
    }
    // A running timer keeps its period; the next run takes the new one.
    dlg->Click(id::SEND_MULTIPLE);
    dlg->Type(id::INTERVAL, "40");
    EXPECT_EQ(platform.timers[SEND_TIMER], 250);
}

// With no rows Send multiple starts no timer, sends nothing and leaves the buttons idle.
TEST_F(FrameList, AnEmptyListStartsNothing) {
    StartWithPort();
    dlg->Click(id::SEND_MULTIPLE);
    EXPECT_FALSE(Running());
    EXPECT_EQ(RunButtons(), kIdle);
    EXPECT_EQ(Transmitted(), Packets{});
}

// Send multiple sends row 0 at once and each tick sends one more row: cyclic with 5 ticks gives 6
// frames, once through with 2 ticks sends all 3 and is still running, and the third tick ends the
// run.
TEST_F(FrameList, ARunSendsOneRowPerTickOnceThroughOrOverAndOver) {
    StartWithPort();
    CountingRows(3);
    const struct {
        bool cyclic;
        int ticks;
        Packets sent;
        bool runningAfter;
    } cases[] = {
        {true, 5, {Counted(1), Counted(2), Counted(3), Counted(1), Counted(2), Counted(3)}, true},
        {false, 2, {Counted(1), Counted(2), Counted(3)}, true},
        // The tick after the last row ends the run.
        {false, 3, {Counted(1), Counted(2), Counted(3)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cyclic " << c.cyclic << ", ticks " << c.ticks);
        // CYCLE is clicked only when its state differs from the case's.
        if (C(id::CYCLE).check != c.cyclic) dlg->Click(id::CYCLE);
        const int records = dlg->recordCounter();
        dlg->Click(id::SEND_MULTIPLE);
        EXPECT_EQ(RunButtons(), kRunning);
        for (int i = 0; i < c.ticks; ++i) Tick();
        EXPECT_EQ(Transmitted(), c.sent);
        EXPECT_EQ(Running(), c.runningAfter);
        EXPECT_EQ(RunButtons(), c.runningAfter ? kRunning : kIdle);
        // Each frame sent adds exactly one record.
        EXPECT_EQ(dlg->recordCounter() - records, static_cast<int>(c.sent.size()));
        // Stopping between cases makes each run start fresh at row 0.
        dlg->Click(id::STOP_SENDING);
    }
}

TEST_F(FrameList, CellsInEitherLanguageSendAndAreRecordedAsTheyStand) {
    // Rows may mix Chinese and English selector texts; the click sends row 0 and one tick sends
    // row 1, so both are out after a single tick.
    StartWithPort();
    dlg->frameList().ReplaceRows(
        {{"0", "标准帧", "数据帧", "123", "11"}, {"1", "Standard frame", "远程帧", "7FF", ""}});
    dlg->Click(id::SEND_MULTIPLE);
    Tick();
    EXPECT_EQ(Transmitted(), (Packets{"AA C1 23 01 11 55", "AA D0 FF 07 55"}));
    ASSERT_EQ(dlg->trafficList().size(), 2);
    // Recorded cells are type, format, identifier, length and data, with the selector texts as
    // they stood and the identifier padded to eight digits.
    EXPECT_EQ(SentCells(0), (std::vector<std::string>{"数据帧", "标准帧", "00000123", "1", "11"}));
    EXPECT_EQ(SentCells(1), (std::vector<std::string>{"远程帧", "Standard frame", "000007FF", "0", ""}));
    // The cell keeps its text; only the record shows the filled identifier.
    EXPECT_EQ(dlg->frameList().Cell(0, 3), "123");
}

TEST_F(FrameList, AnInvalidRowStopsTheRunThere) {
    // Each case makes row 1 invalid: selector texts must match exactly, including case, an
    // identifier longer than eight digits or an empty one fails, and so do nine data bytes.
    StartWithPort();
    const struct {
        size_t column;
        const char* text;
    } cases[] = {
        {1, "Standard Frame"}, {1, "standard frame"}, {1, ""}, {2, "Data Frame"},
        {2, "Remote"},         {3, "123456789"},      {3, ""}, {4, "00 01 02 03 04 05 06 07 08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " '" << c.text << "'");
        CountingRows(3);
        dlg->frameList().SetCell(1, c.column, c.text);
        const int records = dlg->recordCounter();
        dlg->Click(id::SEND_MULTIPLE);
        Tick();
        // The tick that reaches the invalid row stops the timer after row 0 was sent and recorded,
        // yet the buttons stay in their running state until Stop is pressed.
        EXPECT_FALSE(Running());
        // Stop stays usable until pressed.
        EXPECT_EQ(RunButtons(), kRunning);
        EXPECT_EQ(Transmitted(), Packets{Counted(1)});
        EXPECT_EQ(dlg->recordCounter() - records, 1);
        dlg->Click(id::STOP_SENDING);
        EXPECT_EQ(RunButtons(), kIdle);
    }
}

TEST_F(FrameList, StopEndsTheRunAndTheNextStartsAtTheFirstRow) {
    StartWithPort();
    CountingRows(3);
    dlg->Click(id::SEND_MULTIPLE);
    Tick();
    // The click and one tick sent two rows; after Stop, the next run starts again at row 0.
    EXPECT_EQ(Transmitted(), (Packets{Counted(1), Counted(2)}));
    dlg->Click(id::STOP_SENDING);
    EXPECT_FALSE(Running());
    EXPECT_EQ(RunButtons(), kIdle);
    dlg->Click(id::SEND_MULTIPLE);
    EXPECT_EQ(Transmitted(), Packets{Counted(1)});
}

// A cyclic run goes on until the converter vanishes, and the wait ends only once the port reports
// the line gone.
TEST_F(FrameList, ARunIntoAConverterThatIsGoneEndsWithTheHangUpBoxAlone) {
    StartWithPort();
    CountingRows(3);
    dlg->Click(id::CYCLE);
    dlg->Click(id::SEND_MULTIPLE);
    converter.Vanish();
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return !platform.boxes.empty(); }));
    ASSERT_TRUE(test::WaitUntil([&] { return dlg->port().LineGone(); }));
    // The tick after the loss ends the run and adds no box of its own.
    Tick();
    EXPECT_FALSE(Running());
    EXPECT_EQ(RunButtons(), kIdle);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_NE(platform.boxes[0].text.find("the device is gone"), std::string::npos) << platform.boxes[0].text;
    EXPECT_EQ(dlg->trafficList().size(), 1);  // the frame sent before, not the refused one
}

// After the click and one tick, two deletes leave one row, so the next tick finds no row at the
// next position and ends the run without sending.
TEST_F(FrameList, RowsRemovedDuringARunEndThePassEarly) {
    StartWithPort();
    CountingRows(3);
    dlg->Click(id::SEND_MULTIPLE);
    Tick();
    dlg->Click(id::FRAMES_DELETE);
    dlg->Click(id::FRAMES_DELETE);
    Tick();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Transmitted(), (Packets{Counted(1), Counted(2)}));
}

}  // namespace
}  // namespace tovrin
