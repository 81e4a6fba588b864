// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/control_ids.h"
#include "sending_fixture.h"
#include "support/hex.h"

namespace tovrin {
namespace {

using Cells = std::vector<std::string>;
using Packets = std::vector<std::string>;

class SendRows : public test::SendingTest {
protected:
    // Sets the window-wide frame-format selector (entry 0 standard, 1 extended), then the row's
    // own type selector (entry 0 data, 1 remote), then types the identifier and data texts.
    // Because the format selector is shared, each call also changes the format for every other
    // row. Rows are numbered from 1 as on screen, so row 1 reads id::SEND_ROWS[0], and only 1 up
    // to the size of that table is valid.
    void Describe(int row, bool standard, bool remote, const std::string& id, const std::string& data) {
        const id::SendRowIds& ids = id::SEND_ROWS[row - 1];
        dlg->Choose(id::FRAME_TYPE, standard ? 0 : 1);
        dlg->Choose(ids.frameType, remote ? 1 : 0);
        dlg->Type(ids.identifier, id);
        dlg->Type(ids.data, data);
    }
    // Clicks the send button of the 1-based row, using the same numbering as Describe.
    void Press(int row) { dlg->Click(id::SEND_ROWS[row - 1].button); }
};

// Automatic record files are written to the working directory.
class WorkingDirectory {
public:
    // The saved directory is taken before the switch, and the destructor restores it. The change
    // is process-wide, so any relative path resolved while the guard lives uses the new directory.
    explicit WorkingDirectory(const std::filesystem::path& path) : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

// Counts entries directly in dir whose extension is exactly ".txt", adding each comparison's bool
// as 0 or 1. Subdirectories are not entered.
size_t TextFilesIn(const std::filesystem::path& dir) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) count += entry.path().extension() == ".txt";
    return count;
}

// Row 1 is pressed twice, first as a data frame and last as a remote frame. This checks that each
// press sends what its own row holds at that moment.
TEST_F(SendRows, EachPressSendsAndRecordsTheFrameItsRowDescribes) {
    StartWithPort();
    const struct {
        int row;
        bool standard, remote;
        const char* id;
        const char* data;
        const char* packet;
        Cells record;  // Frame Type, Frame Format, Frame ID, Data Length, Data
    } cases[] = {
        {1,
         true,
         false,
         "123",
         "11 22",
         "AA C2 23 01 11 22 55",
         {"Data frame", "Standard frame", "00000123", "2", "11 22"}},
        {2,
         false,
         true,
         "18FF0001",
         "",
         "AA F0 01 00 FF 18 55",
         {"Remote frame", "Extended Frame", "18FF0001", "0", ""}},
        {3, true, false, "1", "", "AA C0 01 00 55", {"Data frame", "Standard frame", "00000001", "0", ""}},
        {4, false, false, "1", "", "AA E0 01 00 00 00 55", {"Data frame", "Extended Frame", "00000001", "0", ""}},
        // A standard frame carries only the two low identifier bytes; the record keeps the text.
        {5, true, false, "12345678", "", "AA C0 78 56 55", {"Data frame", "Standard frame", "12345678", "0", ""}},
        {6,
         true,
         false,
         "0",
         "00 01 02 03 04 05 06 07",
         "AA C8 00 00 00 01 02 03 04 05 06 07 55",
         {"Data frame", "Standard frame", "00000000", "8", "00 01 02 03 04 05 06 07"}},
        {7, true, false, "0", "0102", "AA C1 00 00 01 55", {"Data frame", "Standard frame", "00000000", "1", "0102"}},
        {8, true, false, "0", "GG", "AA C1 00 00 00 55", {"Data frame", "Standard frame", "00000000", "1", "GG"}},
        {1,
         true,
         true,
         "0",
         "AA BB",
         "AA D2 00 00 AA BB 55",
         {"Remote frame", "Standard frame", "00000000", "2", "AA BB"}},
    };
    // Packets are collected in press order and compared once at the end. Transmitted returns
    // everything sent since its previous call, so one call covers all nine presses.
    Packets expected;
    for (const auto& c : cases) {
        Describe(c.row, c.standard, c.remote, c.id, c.data);
        Press(c.row);
        expected.push_back(c.packet);
    }
    EXPECT_EQ(Transmitted(), expected);

    // There is one record per press, kept in press order and numbered from 0. Each record carries
    // the same time stamp, because the fixture's clock does not move between presses.
    ASSERT_EQ(dlg->trafficList().size(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // The record keeps the texts as typed, not the bytes sent. Case 7 records "0102" but sends
        // one byte, and case 8 records "GG".
        EXPECT_EQ(SentCells(i), cases[i].record) << "row " << cases[i].row << " id " << cases[i].id;
        const TrafficRecord& r = dlg->trafficList().row(i);
        EXPECT_EQ(r[TrafficColumn::No], std::to_string(i));
        EXPECT_EQ(r[TrafficColumn::Direction], "Send");
        EXPECT_EQ(r[TrafficColumn::TimeScale], "14:03:27:045");
        // Log exports read the frame kept beside the texts.
        EXPECT_EQ(r.direction, Direction::Send);
        // Building the packet again from the stored frame must give the bytes that went out. This
        // keeps exports in line with the wire rather than with the typed texts.
        EXPECT_EQ(test::ToHex(BuildDataPacket(r.frame)), cases[i].packet);
    }
    // Each press adds one to the counter, so it ends at the number of cases.
    EXPECT_EQ(dlg->recordCounter(), static_cast<int>(std::size(cases)));
}

TEST_F(SendRows, EveryRowHasItsOwnControlsAndKeysOneBelowItsNumber) {
    StartWithPort();
    Packets expected;
    for (int row = 1; row <= 8; ++row) {
        // Settings keys have no suffix for row 1 and the row number minus one for the others. For
        // example, row 3 uses "ID2" and row 8 uses "ID7".
        const std::string suffix = row == 1 ? "" : std::to_string(row - 1);
        const std::string digit = std::to_string(row);
        // The row number is used as both the identifier and the first data byte. A press that sent
        // another row's content would then show up in the packet.
        Describe(row, false, true, digit, "0" + digit + " 02");
        EXPECT_EQ(SendSetting("FORMAT" + suffix), "Remote frame") << row;
        EXPECT_EQ(SendSetting("ID" + suffix), digit) << row;
        EXPECT_EQ(SendSetting("DATA" + suffix), "0" + digit + " 02") << row;

        // Before the press, the key holds the typed text (for example "3"). After it, both the
        // field and the key hold the eight-character form.
        Press(row);
        // The identifier is shown and stored in its eight-character form.
        EXPECT_EQ(C(id::SEND_ROWS[row - 1].identifier).text, "0000000" + digit) << row;
        EXPECT_EQ(SendSetting("ID" + suffix), "0000000" + digit) << row;
        // The expected packets build up over all eight rows and are checked with a single
        // Transmitted call after the loop.
        expected.push_back("AA F2 0" + digit + " 00 00 00 0" + digit + " 02 55");
    }
    EXPECT_EQ(Transmitted(), expected);
}

TEST_F(SendRows, BadTextsSendAndRecordNothing) {
    StartWithPort();
    const struct {
        const char* id;
        const char* data;
        const char* idShown;
        const char* dataShown;
    } cases[] = {
        {"", "11", "", "11"},
        {"123456789", "11", "123456789", "11"},
        // Nine bytes: the data field is emptied; the identifier was filled already.
        {"7", "00 01 02 03 04 05 06 07 08", "00000007", ""},
    };
    for (const auto& c : cases) {
        // Every case uses row 3, whose settings keys carry the suffix "2".
        Describe(3, true, false, c.id, c.data);
        Press(3);
        EXPECT_EQ(C(id::SEND_ROWS[2].identifier).text, c.idShown) << c.id;
        EXPECT_EQ(C(id::SEND_ROWS[2].data).text, c.dataShown) << c.id;
    }
    // The keys still hold the last texts typed, even though the press emptied the data field.
    EXPECT_EQ(SendSetting("ID2"), "00000007");
    EXPECT_EQ(SendSetting("DATA2"), "00 01 02 03 04 05 06 07 08");
    EXPECT_EQ(Transmitted(), Packets{});
    EXPECT_EQ(dlg->trafficList().size(), 0);
    EXPECT_EQ(dlg->recordCounter(), 0);
}

// Without a format or a type the type byte cannot be made: the press does nothing.
TEST_F(SendRows, ASelectorWithoutAnEntrySendsAndRecordsNothing) {
    StartWithPort();
    // Each selector is cleared in turn. Describe runs first on each pass, so the other selector
    // has a valid entry again.
    for (int selector : {id::FRAME_TYPE, id::SEND_ROWS[3].frameType}) {
        Describe(4, true, false, "1", "11");
        // Entry -1 leaves the selector with no chosen entry.
        dlg->Choose(selector, -1);
        Press(4);
    }
    EXPECT_EQ(Transmitted(), Packets{});
    EXPECT_EQ(dlg->trafficList().size(), 0);
}

// A press that reaches the handler after the port has gone (a view a step behind)
// writes nowhere, so it records nothing either.
TEST_F(SendRows, AFrameThePortDidNotTakeIsNotRecorded) {
    StartWithPort();
    Describe(2, true, false, "2", "22");
    dlg->Click(id::CLOSE);
    // The handler is called directly, as a press that arrives after the close would call it.
    dlg->OnSendRow(2);
    EXPECT_EQ(dlg->trafficList().size(), 0);
    EXPECT_EQ(dlg->recordCounter(), 0);
}

TEST_F(SendRows, WhileAnsweringAutomaticallyOnlyRowOneStaysSilent) {
    StartWithPort();
    Describe(1, true, false, "1", "11");
    Describe(2, true, false, "2", "22");
    dlg->Click(id::AUTO_ANSWER);
    Press(1);
    Press(2);
    // Row 1 sent nothing while answering automatically. Row 2's packet is the only one out and its
    // record the only one kept.
    EXPECT_EQ(Transmitted(), Packets{"AA C1 02 00 22 55"});
    EXPECT_EQ(dlg->trafficList().size(), 1);
}

// Nothing is refreshed while paused, yet the field shows what its key stores.
TEST_F(SendRows, PausedFramesAreSentButNotRecorded) {
    StartWithPort();
    Describe(3, true, false, "9", "");
    dlg->Click(id::PAUSE);
    Press(3);
    // A pause stops recording, but not sending.
    EXPECT_EQ(Transmitted(), Packets{"AA C0 09 00 55"});
    EXPECT_EQ(dlg->trafficList().size(), 0);
    EXPECT_EQ(dlg->recordCounter(), 0);
    // Even while paused, the press still pads the identifier in the field and in its key.
    EXPECT_EQ(C(id::SEND_ROWS[2].identifier).text, "00000009");
    EXPECT_EQ(SendSetting("ID2"), "00000009");
}

TEST_F(SendRows, HiddenSentFramesStillTakeTheirNumber) {
    StartWithPort();
    Describe(2, true, false, "5", "");
    // The first click hides sent frames, and the second click at 216 shows them again.
    dlg->Click(id::RECEIVE_ONLY);
    Press(2);
    EXPECT_EQ(dlg->trafficList().size(), 0);
    // The hidden record still used number 0, so the next visible record is numbered "1".
    EXPECT_EQ(dlg->recordCounter(), 1);

    dlg->Click(id::RECEIVE_ONLY);
    Press(2);
    ASSERT_EQ(dlg->trafficList().size(), 1);
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::No], "1");
    EXPECT_EQ(Transmitted().size(), 2u);
}

TEST_F(SendRows, TheCounterWrapsAtTheBufferFrameCount) {
    StartWithPort();
    // With a buffer of 2, ids 1 and 2 take numbers 0 and 1. Id 3 then finds the counter at 2,
    // wraps to number 0 and is placed at the top, pushing id 1 out. The counter is left at 1.
    dlg->Type(id::BUFFER_FRAMES, "2");
    for (const char* id : {"1", "2", "3"}) {
        Describe(5, true, false, id, "");
        Press(5);
    }
    ASSERT_EQ(dlg->trafficList().size(), 2);
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::No], "0");
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::FrameId], "00000003");
    EXPECT_EQ(dlg->trafficList().row(1)[TrafficColumn::FrameId], "00000002");
    EXPECT_EQ(dlg->recordCounter(), 1);
}

TEST_F(SendRows, EverySenderStartsANewAutomaticFileWhenItsRecordWrapsTheCounter) {
    StartWithPort();
    // The guard is created after StartWithPort, so the automatic files land in the fixture's
    // directory and the old directory comes back when the test ends.
    const WorkingDirectory here(dir.path());
    // A one-row cyclic frame list gives the multiple-send button and the send timer a frame to
    // send.
    dlg->frameList().ReplaceRows({{"0", "Standard frame", "Data frame", "5A", ""}});
    dlg->Click(id::CYCLE);
    Describe(1, true, false, "123", "");
    dlg->Click(id::AUTO_SAVE);
    ASSERT_EQ(TextFilesIn(dir.path()), 1u);

    const struct {
        const char* sender;
        std::function<void()> send;
        int receivedBefore;  // records placed ahead of the sender's own
    } senders[] = {
        {"row 1", [&] { Press(1); }, 0},
        {"row 5", [&] { Press(5); }, 0},
        {"row 8", [&] { Press(8); }, 0},
        {"send multiple frames", [&] { dlg->Click(id::SEND_MULTIPLE); }, 0},
        {"send timer", [&] { dlg->OnTimer(SEND_TIMER); }, 0},
        {"automatic answer",
         [&] {
             // The cyclic run is stopped before answering starts. The received frame is recorded
             // before the answer it triggers, hence receivedBefore is 1.
             dlg->Click(id::STOP_SENDING);
             dlg->Click(id::AUTO_ANSWER);
             Receive(BuildSettingsPacket(CMD_FRAME, std::vector<uint8_t>{1, 1, 0x23, 0x01, 0, 0, 0}));
         },
         1},
    };
    // After the first sender wraps the counter to 1, the next pass types "1". That sender's record
    // then finds the counter at 1, wraps and takes number 0, which leaves the counter at 1 again.
    for (const auto& s : senders) {
        // The sender's record is the one that finds the counter at the buffer frame count.
        dlg->Type(id::BUFFER_FRAMES, std::to_string(dlg->recordCounter() + s.receivedBefore));
        const size_t files = TextFilesIn(dir.path());
        s.send();
        // Each sender's wrap starts exactly one new text file.
        EXPECT_EQ(TextFilesIn(dir.path()), files + 1) << s.sender;
        EXPECT_EQ(dlg->recordCounter(), 1) << s.sender;
    }
}

// The rows' fields are read behind the interval; a read stopped there would send old texts.
TEST_F(SendRows, ABadNumberElsewhereStopsThePressButTheKeysKeepWhatWasTyped) {
    StartWithPort();
    // The interval field gets text that is not a number.
    dlg->Type(id::INTERVAL, "abc");
    dlg->Type(id::SEND_ROWS[2].identifier, "5");
    // Typing writes the key at once, before any press.
    EXPECT_EQ(SendSetting("ID2"), "5");
    const size_t boxes = platform.boxes.size();
    Press(3);
    // The press stops at the interval with exactly one message box and sends nothing.
    EXPECT_EQ(platform.boxes.size(), boxes + 1);
    EXPECT_EQ(platform.boxes.back().text, "Enter an integer.");
    EXPECT_EQ(Transmitted(), Packets{});
    EXPECT_EQ(dlg->trafficList().size(), 0);
}

}  // namespace
}  // namespace tovrin
