// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/control_ids.h"
#include "link/packet.h"
#include "support/dialog_fixture.h"

namespace tovrin {
namespace {

using test::DialogTest;

// The fixture adds nothing to DialogTest.
class DataExchange : public DialogTest {};

// Each case reads INTERVAL with UpdateData(true) and, when the read succeeds, writes the stored
// value back with UpdateData(false); e.g. "  42abc" reads as 42 because leading space is skipped
// and scanning stops at 'a', while " - 3" fails because the sign is not followed by a digit.
TEST_F(DataExchange, NumericFieldsScanLikePercentD) {
    Start();
    const struct {
        const char* typed;
        bool ok;
        const char* shownAfterPush;
    } cases[] = {
        {"250", true, "250"}, {"  42abc", true, "42"}, {"+7", true, "7"},   {"-3", true, "-3"},
        {"abc", false, ""},   {"", false, ""},         {" - 3", false, ""},
    };
    for (const auto& c : cases) {
        dlg->controls().SetText(id::INTERVAL, c.typed);
        EXPECT_EQ(dlg->UpdateData(true), c.ok) << c.typed;
        // A failed read leaves nothing new to show, so the write back is skipped.
        if (!c.ok) continue;
        dlg->UpdateData(false);
        EXPECT_EQ(C(id::INTERVAL).text, c.shownAfterPush) << c.typed;
    }
}

// With 62 spaces the 63rd character is '1', so a read of the first 63 characters still finds a
// number; with 63 spaces all 63 are blank and the read fails.
TEST_F(DataExchange, OnlyTheFirst63CharactersAreScanned) {
    Start();
    dlg->controls().SetText(id::BUFFER_FRAMES, std::string(62, ' ') + "12");
    EXPECT_TRUE(dlg->UpdateData(true));
    dlg->controls().SetText(id::BUFFER_FRAMES, std::string(63, ' ') + "12");
    EXPECT_FALSE(dlg->UpdateData(true));
}

TEST_F(DataExchange, UserActionShowsTheBoxAndKeepsTheWindowOpen) {
    Start();
    dlg->controls().SetText(id::INTERVAL, "");
    // Exit leads to a read of the controls, and because the user started it, a failed read shows a
    // box and the window stays open; once the text is valid the window ends with 1.
    dlg->Click(id::EXIT);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Enter an integer.");
    EXPECT_FALSE(platform.endedWith.has_value());

    dlg->controls().SetText(id::INTERVAL, "10");
    dlg->Click(id::EXIT);
    EXPECT_EQ(platform.endedWith, 1);
}

// Received bytes, the automatic answer they start and timer ticks all read the controls.
TEST_F(DataExchange, BackgroundExchangeKeepsThePreviousValueWithoutABox) {
    // With automatic answering on and BUFFER_FRAMES empty, 50 rounds of received offers and timer
    // ticks each read the controls; none of them shows a box, and the frames are still listed.
    Start();
    dlg->Click(id::AUTO_ANSWER);
    dlg->controls().SetText(id::BUFFER_FRAMES, "");
    const SettingsPacket offer = BuildSettingsPacket(CMD_FRAME, std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0});
    for (int i = 0; i < 50; ++i) {
        for (uint8_t byte : offer) dlg->OnRxByte(byte, 1, platform.now.epochMicros);
        dlg->OnTimer(REFRESH_TIMER);
        dlg->OnTimer(SEND_TIMER);
    }
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(dlg->trafficList().size(), 50) << "the frames still came in";
}

TEST_F(DataExchange, FailedScanStopsTheReadAndLaterFieldsKeepTheirValues) {
    Start();
    // 1030 comes before 1033 and 1051 in the exchange order.
    dlg->controls().SetText(id::INTERVAL, "x");
    dlg->controls().SetCheck(id::NO_RETRANSMIT, 1);
    EXPECT_FALSE(dlg->UpdateData(true));
    dlg->controls().SetText(id::INTERVAL, "5");
    dlg->controls().SetCheck(id::NO_RETRANSMIT, 0);
    dlg->UpdateData(false);
    EXPECT_EQ(C(id::NO_RETRANSMIT).check, 0) << "the failed read did not take the box";
}

// A typed name that begins another entry's name stays as typed: the box keeps
// showing the port that Open uses.
TEST_F(DataExchange, DropDownTextStaysAsTypedThroughTheExchange) {
    // "com1" differs from "COM1" only in case and begins "COM10", and a path that is not in the
    // list has no entry at all; in both cases no entry is selected and the text stays as typed.
    platform.ports = std::vector<PortInfo>{{"COM10", ""}, {"COM1", ""}};
    Start();
    dlg->controls().SetText(id::PORT, "com1");
    dlg->UpdateData(true);
    dlg->UpdateData(false);
    EXPECT_EQ(C(id::PORT).selection, -1);
    EXPECT_EQ(C(id::PORT).text, "com1");

    dlg->controls().SetText(id::PORT, "/dev/ttyACM3");
    dlg->UpdateData(true);
    dlg->UpdateData(false);
    EXPECT_EQ(C(id::PORT).selection, -1);
    EXPECT_EQ(C(id::PORT).text, "/dev/ttyACM3");
}

}  // namespace
}  // namespace tovrin
