// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/control_ids.h"
#include "sending_fixture.h"

namespace tovrin {
namespace {

using Packets = std::vector<std::string>;
using test::Hex;

// The answer: a standard remote frame 123 with two bytes, then an extended data frame.
const ListCells kAnswerRows = {{"0", "Standard frame", "Remote frame", "123", "11 22"},
                               {"1", "Extended Frame", "Data frame", "18FF0001", "33"}};
// kFirstAnswer is the packet expected for row 0 of kAnswerRows, which goes out at the moment of
// the match. kSecondAnswer is the packet for row 1, which goes out on the first timer tick after
// it. Tests compare Transmitted() against them in that order.
constexpr const char* kFirstAnswer = "AA 55 01 01 02 23 01 00 00 02 11 22 00 00 00 00 00 00 00 5D";
constexpr const char* kSecondAnswer = "AA E1 01 00 FF 18 33 55";

// Fixture for auto answer tests: row 0 of the send rows is the pattern an incoming frame must
// match, and the frame list holds what is sent back when one does.
class AutoAnswer : public test::SendingTest {
protected:
    // Row 1 is the pattern: its format from the CAN frame type selector, its type and
    // identifier its own.
    void Pattern(bool standard, bool remote, const std::string& id) {
        // Standard or extended comes from the dialog-wide frame type selector (entry 0 or 1), not
        // from the row. Only remote versus data is taken from the row's own selector.
        dlg->Choose(id::FRAME_TYPE, standard ? 0 : 1);
        dlg->Choose(id::SEND_ROWS[0].frameType, remote ? 1 : 0);
        dlg->Type(id::SEND_ROWS[0].identifier, id);
        // Row data is emptied so that data typed in an earlier case cannot spoil the pattern;
        // ABadPatternNeverMatches shows that nine data bytes stop any match.
        dlg->Type(id::SEND_ROWS[0].data, "");
    }

    // Opens the port, fills the list with kAnswerRows and sets the pattern to a standard data
    // frame 123 before ticking the box. After this, a frame {1, 1, 0x23, 0x01} matches at once.
    void StartAnswering() {
        StartWithPort();
        dlg->frameList().ReplaceRows(kAnswerRows);
        Pattern(true, false, "123");
        dlg->Click(id::AUTO_ANSWER);
    }

    // A received frame packet: format, type, identifier bytes 0..3.
    void ReceiveFrame(uint8_t command, std::vector<uint8_t> fields) {
        // Pads the fields with zeros up to seven. A caller passing four gets zero for the upper
        // identifier bytes and for the length, so each received frame carries no data.
        fields.resize(7);  // length 0
        Receive(BuildSettingsPacket(command, fields));
    }

    // True while the send timer runs, which is how the tests see that an answer run is still
    // going.
    bool Running() const { return platform.TimerRunning(SEND_TIMER); }
    // Enabled state of Send multiple, Stop sending and row 0's send button, in that order.
    std::vector<bool> RunButtons() const {
        return {C(id::SEND_MULTIPLE).enabled, C(id::STOP_SENDING).enabled, C(id::SEND_ROWS[0].button).enabled};
    }
};

TEST_F(AutoAnswer, TheCheckBoxSetsTheCaptionsAndTheCommandsOfARun) {
    StartWithPort();
    // Cycle is ticked first to show that turning auto answer on clears it.
    dlg->Click(id::CYCLE);
    dlg->Click(id::AUTO_ANSWER);
    // Only row 0's button takes the receive caption; row 1 keeps the send caption.
    EXPECT_EQ(C(id::SEND_ROWS[0].button).text, "Receive Data");
    EXPECT_EQ(C(id::SEND_ROWS[1].button).text, "Send a single frame");
    EXPECT_EQ(C(id::CYCLE).check, 0);
    for (int off : {id::CYCLE, id::SEND_MULTIPLE, id::STOP_SENDING}) EXPECT_FALSE(C(off).enabled) << off;

    // Unticking puts every row's caption back and re-enables Cycle and Send multiple. Stop stays
    // off because no run was started.
    dlg->Click(id::AUTO_ANSWER);
    for (const id::SendRowIds& row : id::SEND_ROWS) EXPECT_EQ(C(row.button).text, "Send a single frame");
    for (int on : {id::CYCLE, id::SEND_MULTIPLE}) EXPECT_TRUE(C(on).enabled) << on;
    EXPECT_FALSE(C(id::STOP_SENDING).enabled);  // nothing runs
}

// The sending commands follow the port and the run, whatever the check box did.
TEST_F(AutoAnswer, TheCheckBoxNeverMakesSendingUsableWithoutAPort) {
    // Start() opens no port, so every command must stay disabled in both box states; the loop
    // checks the ticked state and then the unticked one.
    Start();
    dlg->frameList().ReplaceRows(kAnswerRows);
    for (int toggle = 0; toggle < 2; ++toggle) {
        dlg->Click(id::AUTO_ANSWER);
        for (int off : {id::SEND_MULTIPLE, id::STOP_SENDING, id::CONTINUE}) EXPECT_FALSE(C(off).enabled) << off;
        for (const id::SendRowIds& row : id::SEND_ROWS) EXPECT_FALSE(C(row.button).enabled);
    }
    // A click on the disabled button adds no row to the traffic list.
    dlg->Click(id::SEND_MULTIPLE);
    EXPECT_EQ(dlg->trafficList().size(), 0);

    // After a close as well.
    StartWithPort();
    // A port that was opened and then closed must leave the run buttons as disabled as a port
    // never opened.
    dlg->Click(id::CLOSE);
    dlg->Click(id::AUTO_ANSWER);
    dlg->Click(id::AUTO_ANSWER);
    EXPECT_EQ(RunButtons(), (std::vector<bool>{false, false, false}));
}

// One of Pause and Continue stays usable, so the display can always be resumed.
TEST_F(AutoAnswer, WhilePausedTheDisplayCanStillBeResumed) {
    StartWithPort();
    dlg->Click(id::PAUSE);
    dlg->Click(id::AUTO_ANSWER);
    // Turning auto answer on while paused disables Pause but not Continue. After Continue, Pause
    // comes back and stays enabled once the box is unticked.
    EXPECT_FALSE(C(id::PAUSE).enabled);
    ASSERT_TRUE(C(id::CONTINUE).enabled);
    dlg->Click(id::CONTINUE);
    EXPECT_TRUE(C(id::PAUSE).enabled);
    dlg->Click(id::AUTO_ANSWER);
    EXPECT_TRUE(C(id::PAUSE).enabled);
    EXPECT_FALSE(C(id::CONTINUE).enabled);
}

TEST_F(AutoAnswer, OnlyAFrameMatchingRowOneStartsTheAnswer) {
    const struct {
        bool standard, remote;
        const char* pattern;
        uint8_t command;
        // Identifier bytes come low byte first: {0x23, 0x01} is 0x123 and {0x01, 0x00, 0xFF, 0x18}
        // is 0x18FF0001. The pattern is cut to 11 bits for a standard frame, so "923" gives 0x923
        // & 0x7FF = 0x123 and matches. For an extended frame it is cut to 29 bits, so "F8FF0001"
        // gives 0x18FF0001. The received identifier is compared whole, so {0x23, 0x09} is 0x923
        // and fails.
        std::vector<uint8_t> received;  // format, type, identifier bytes 0..3
        bool answers;
    } cases[] = {
        {true, false, "123", CMD_FRAME, {1, 1, 0x23, 0x01, 0, 0}, true},
        {true, false, "123", CMD_FRAME, {1, 1, 0x23, 0x09, 0, 0}, false},  // the received byte counts whole
        {true, false, "123", CMD_FRAME, {1, 2, 0x23, 0x01, 0, 0}, false},  // remote
        {true, false, "123", CMD_FRAME, {2, 1, 0x23, 0x01, 0, 0}, false},  // extended
        {true, false, "923", CMD_FRAME, {1, 1, 0x23, 0x01, 0, 0}, true},   // 11 bits of the pattern
        {true, false, "0FF", CMD_FRAME, {1, 1, 0xFF, 0x00, 0, 0}, true},
        {true, true, "7FF", CMD_FRAME, {1, 2, 0xFF, 0x07, 0, 0}, true},
        {false, false, "F8FF0001", CMD_FRAME, {2, 1, 0x01, 0x00, 0xFF, 0x18}, true},  // 29 bits
        {false, false, "18FF0001", CMD_FRAME, {2, 1, 0x01, 0x00, 0xFE, 0x18}, false},
        // Only a frame packet carries a frame.
        {true, false, "123", CMD_BUS_STATE, {1, 1, 0x23, 0x01, 0, 0}, false},
    };
    StartWithPort();
    dlg->frameList().ReplaceRows(kAnswerRows);
    // The box is ticked once for all cases. Each case only retypes the pattern, and the new
    // pattern takes effect without re-ticking.
    dlg->Click(id::AUTO_ANSWER);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        Pattern(c.standard, c.remote, c.pattern);
        ReceiveFrame(c.command, c.received);
        EXPECT_EQ(Running(), c.answers);
        EXPECT_EQ(Transmitted(), c.answers ? Packets{kFirstAnswer} : Packets{});
        // Ends any run the case started, so Running() in the next case reflects only that case's
        // frame.
        dlg->OnStopSending();
    }
}

TEST_F(AutoAnswer, AFrameArrivingAsADataPacketNeverAnswers) {
    StartAnswering();
    // The bytes go one at a time through the raw receive path instead of arriving as a frame
    // packet; no frame seen this way starts the answer.
    for (const char* packet : {"AA C0 23 01 55", "AA C2 23 01 11 22 55"})
        for (uint8_t b : Hex(packet)) dlg->OnRxByte(b, 1, platform.now.epochMicros);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Transmitted(), Packets{});
}

TEST_F(AutoAnswer, TheAnswerRunsTheListOnceAndGivesTheCommandsBack) {
    StartAnswering();
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    // A match starts the send timer at 1000 ms with row 0 already sent, so row 1 waits for the
    // next tick.
    EXPECT_EQ(platform.timers[SEND_TIMER], 1000);
    EXPECT_EQ(RunButtons(), (std::vector<bool>{false, true, false}));
    // The pattern's identifier is shown and stored in its eight-character form.
    EXPECT_EQ(C(id::SEND_ROWS[0].identifier).text, "00000123");
    EXPECT_EQ(SendSetting("ID"), "00000123");

    // The first tick sends row 1 and the run goes on. The second tick finds no row left and stops
    // the timer, so a two-row list ends two ticks after the match.
    dlg->OnTimer(SEND_TIMER);
    EXPECT_TRUE(Running());
    dlg->OnTimer(SEND_TIMER);
    EXPECT_FALSE(Running());
    // Send multiple stays off while the answer is on.
    EXPECT_EQ(RunButtons(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Transmitted(), (Packets{kFirstAnswer, kSecondAnswer}));
}

TEST_F(AutoAnswer, ASecondMatchStartsTheListAgain) {
    // Each match restarts the list from row 0, even after an earlier run has ended.
    StartAnswering();
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    dlg->OnTimer(SEND_TIMER);
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    dlg->OnTimer(SEND_TIMER);
    EXPECT_EQ(Transmitted(), (Packets{kFirstAnswer, kSecondAnswer, kFirstAnswer, kSecondAnswer}));
}

TEST_F(AutoAnswer, TheFirstFrameIsRecordedAfterTheFrameItAnswers) {
    StartAnswering();
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    // The received frame is recorded first; the answer's first frame follows as number 1.
    ASSERT_EQ(dlg->trafficList().size(), 2);
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::Direction], "Receive");
    const TrafficRecord& answer = dlg->trafficList().row(1);
    EXPECT_EQ(answer[TrafficColumn::No], "1");
    EXPECT_EQ(answer[TrafficColumn::Direction], "Send");
    EXPECT_EQ(SentCells(1), (std::vector<std::string>{"Remote frame", "Standard frame", "00000123", "2", "11 22"}));
}

TEST_F(AutoAnswer, TheFirstFrameIsRecordedEvenWhileSentFramesAreHidden) {
    StartAnswering();
    // Receive only hides sent frames, but the first answer frame is still listed. The frame from
    // the tick is counted without being listed: three records, two rows.
    dlg->Click(id::RECEIVE_ONLY);
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    ASSERT_EQ(dlg->trafficList().size(), 2);
    EXPECT_EQ(dlg->trafficList().row(1)[TrafficColumn::Direction], "Send");
    // The timer's frames follow the hiding rule.
    dlg->OnTimer(SEND_TIMER);
    EXPECT_EQ(dlg->trafficList().size(), 2);
    EXPECT_EQ(dlg->recordCounter(), 3);
}

// In statistics mode the answer replaces the row showing its identifier, numbered as a
// new record would be.
TEST_F(AutoAnswer, InStatisticsModeTheAnswerTakesTheCounterAsItsNumber) {
    StartAnswering();
    // A manual send through row 1 with identifier 123 puts a sent row with that identifier in the
    // list before statistics mode is switched on.
    dlg->Type(id::SEND_ROWS[1].identifier, "123");
    dlg->Click(id::SEND_ROWS[1].button);
    dlg->Click(id::RECEIVE_ONLY);
    dlg->Click(id::STATISTICS);
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    // After the match the one remaining row is the answer, and its number equals the counter's
    // value of 1.
    ASSERT_EQ(dlg->trafficList().size(), 1);
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::Direction], "Send");
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::No], "1");
    EXPECT_EQ(dlg->recordCounter(), 1);
}

TEST_F(AutoAnswer, WhilePausedTheAnswerIsSentButNotRecorded) {
    StartAnswering();
    dlg->Click(id::PAUSE);
    // While paused the answer is transmitted, but no row is added and the counter stays at zero.
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    EXPECT_EQ(Transmitted(), Packets{kFirstAnswer});
    EXPECT_EQ(dlg->trafficList().size(), 0);
    EXPECT_EQ(dlg->recordCounter(), 0);
}

TEST_F(AutoAnswer, AMatchWithNothingToSendChangesNothing) {
    const struct {
        ListCells rows;
        bool timerStarted;
    } cases[] = {
        {{}, false},
        {{{"0", "Standard frame", "Data frame", "123456789", ""}}, true},
    };
    // Empty list: the timer never starts. Row with the nine-digit identifier "123456789": the run
    // starts, then stops without sending, which leaves Stop enabled.
    for (const auto& c : cases) {
        StartAnswering();
        dlg->frameList().ReplaceRows(c.rows);
        // Removes any timer entry left by the previous case, so the buttons seen reflect only this
        // case's run.
        platform.timers.erase(SEND_TIMER);
        ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
        EXPECT_FALSE(Running());
        // An invalid first row has started the run before it stopped: Stop stays usable.
        EXPECT_EQ(RunButtons(),
                  c.timerStarted ? (std::vector<bool>{false, true, false}) : (std::vector<bool>{false, false, true}));
        EXPECT_EQ(Transmitted(), Packets{});
    }
}

TEST_F(AutoAnswer, ABadPatternNeverMatches) {
    StartAnswering();
    // Neither an empty nor a nine-digit pattern matches identifier 0x123 or 0. Afterwards a valid
    // identifier with nine data bytes fails as well.
    for (const char* id : {"", "123456789"}) {
        dlg->Type(id::SEND_ROWS[0].identifier, id);
        ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
        ReceiveFrame(CMD_FRAME, {1, 1, 0x00, 0x00});
    }
    dlg->Type(id::SEND_ROWS[0].identifier, "123");
    dlg->Type(id::SEND_ROWS[0].data, "00 01 02 03 04 05 06 07 08");
    ReceiveFrame(CMD_FRAME, {1, 1, 0x23, 0x01});
    EXPECT_FALSE(Running());
    EXPECT_EQ(Transmitted(), Packets{});
}

}  // namespace
}  // namespace tovrin
