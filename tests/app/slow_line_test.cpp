// SPDX-License-Identifier: GPL-3.0-or-later
// Sending the frame list into a line that takes its bytes slower than the list sends
// them: a bare pseudo-terminal whose far end reads nothing until the test drains it.
#include <gtest/gtest.h>

#include "app/captions.h"
#include "app/control_ids.h"
#include "support/host_line.h"

namespace tovrin {
namespace {

constexpr size_t START_COMMAND_SIZE = 20;
constexpr size_t FRAME_SIZE = 13;  // a standard data frame with eight bytes

class SlowLine : public test::HostLineTest {
protected:
    // A 10 ms cyclic list of one frame, at 9600 baud: far more than the line takes.
    void StartCyclicRun() {
        Start();
        dlg->Choose(id::COM_BAUD, 0);
        ASSERT_EQ(C(id::COM_BAUD).text, "9600");
        line.PrepareHold();
        test::OpenPortOn(*dlg, line.DevicePath());
        ASSERT_TRUE(dlg->port().IsOpen());
        dlg->Choose(id::FRAME_TYPE, 0);  // standard, for the single rows as well
        dlg->Click(id::SET_AND_START);
        ASSERT_EQ(line.Next(START_COMMAND_SIZE).size(), START_COMMAND_SIZE);
        line.Hold();
        dlg->Type(id::BUFFER_FRAMES, "100000");
        dlg->Type(id::INTERVAL, "10");
        dlg->Click(id::CYCLE);
        dlg->frameList().ReplaceRows({{"0", "Standard frame", "Data frame", "123", "00 01 02 03 04 05 06 07"}});
        dlg->Click(id::SEND_MULTIPLE);
        ASSERT_TRUE(Running());
    }

    bool Running() const { return platform.TimerRunning(SEND_TIMER); }
    void Tick() { dlg->OnTimer(SEND_TIMER); }

    int SentRows() const {
        int sent = 0;
        for (int p = 0; p < dlg->trafficList().size(); ++p)
            sent += dlg->trafficList().row(p)[TrafficColumn::Direction] == "Send";
        return sent;
    }

    // Everything the window wrote since the start command, once the line goes again.
    size_t DrainedFrameBytes() {
        line.Resume();
        return line.Next(1 << 24, std::chrono::milliseconds(500)).size();
    }

    std::vector<bool> RunButtons() const {
        return {C(id::SEND_MULTIPLE).enabled, C(id::STOP_SENDING).enabled, C(id::SEND_ROWS[0].button).enabled};
    }
};

TEST_F(SlowLine, TheFirstRefusalStopsTheRunOnceAndNothingRefusedIsRecorded) {
    StartCyclicRun();
    for (int i = 0; i < 100 && Running(); ++i) Tick();
    ASSERT_FALSE(Running());
    EXPECT_EQ(RunButtons(), (std::vector<bool>{true, false, true}));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, RunOutpacesLineText(true));

    // A refused frame is not in the list: every Send row goes out.
    EXPECT_EQ(SentRows(), 240 / 13);
    EXPECT_EQ(DrainedFrameBytes(), static_cast<size_t>(SentRows()) * FRAME_SIZE);
}

TEST_F(SlowLine, SingleSendsFitWhileTheRunFillsItsRoomAndStopTakesTheRunBack) {
    StartCyclicRun();
    const size_t room = dlg->port().RunWriteCapacity();
    EXPECT_EQ(room, 240u);  // a quarter of a second at 960 bytes a second
    for (int i = 0; i < 10; ++i) Tick();
    ASSERT_TRUE(Running());

    for (int i = 0; i < 30; ++i) dlg->Click(id::SEND_ROWS[1].button);
    EXPECT_TRUE(platform.boxes.empty());
    const size_t singles = 30 * FRAME_SIZE;  // row 2's default frame is eight bytes long too

    dlg->Click(id::STOP_SENDING);
    EXPECT_FALSE(Running());
    // Left: the singles only; the line had begun none of the run's frames.
    EXPECT_EQ(dlg->port().PendingWriteBytes(), singles);
    EXPECT_EQ(DrainedFrameBytes(), singles);
}

}  // namespace
}  // namespace tovrin
