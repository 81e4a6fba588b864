// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "support/host_line.h"

namespace tovrin {
namespace {

using test::Hex;
using test::HostLineTest;
using test::ToHex;

// The packet expected after the transparent dialog is cancelled. The bad-identifier test sends a
// cancel after each rejected answer, so this must be the next packet read, not anything the
// rejected answer produced.
constexpr const char* CANCEL_EXTENDED = "AA 55 07 AA 02 00x14 B3";

// The button is laid out hidden, so the handler is called as its click would.
class Transparent : public HostLineTest {};

// Each case selects a frame type through its control and then answers the dialog with OK. The two
// frame types give different packets from the same handler, and the second case uses the largest
// identifier tried.
TEST_F(Transparent, OkSendsBothIdentifiersWithTheFrameFormat) {
    const struct {
        int frameType;
        const char *local, *remote, *packet;
    } cases[] = {
        {0, "123", "456", "AA 55 07 00 01 56 04 00 00 23 01 00 00 00x6 86"},
        {1, "1FFFFFFF", "1FFFFFFF", "AA 55 07 00 02 FF FF FF 1F FF FF FF 1F 00x6 41"},
    };
    StartOnLine();
    for (const auto& c : cases) {
        dlg->Choose(id::FRAME_TYPE, c.frameType);
        // The scripted answer gives the dialog's result: the OK flag, then the local and remote
        // texts. OnTransparent then runs as the hidden button's click would.
        platform.transparentAnswer = {true, c.local, c.remote};
        dlg->OnTransparent();
        EXPECT_EQ(Next(20), ToHex(Hex(c.packet))) << c.local;
    }
    // One entry is recorded for each dialog shown, holding its language. Two OK runs in the
    // default language leave two true entries.
    EXPECT_EQ(platform.transparentDialogs, (std::vector<bool>{true, true})) << "the English dialog";
    // Both cases are accepted identifiers, so no message box may appear.
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(Transparent, CancelSendsTheOtherModeWithBothIdentifiersZero) {
    StartOnLine();
    // The identifiers in a cancelled answer are ignored: "123" and "456" are given, yet the packet
    // is the fixed cancel packet.
    platform.transparentAnswer = {false, "123", "456"};
    dlg->OnTransparent();
    EXPECT_EQ(Next(20), ToHex(Hex(CANCEL_EXTENDED)));
}

// Each case gives local and remote text with one of them empty or nine digits long, the language
// in force, and the message expected in that language.
TEST_F(Transparent, BadIdentifierShowsOneMessageAndSendsNothing) {
    const struct {
        const char *local, *remote;
        bool english;
        const char* message;
    } cases[] = {
        {"1", "123456789", true, "ID error"}, {"1", "", true, "ID error"},          {"", "1", true, "ID error"},
        {"123456789", "1", true, "ID error"}, {"", "123456789", false, "ID有错误"},  // both bad: one message
    };
    StartOnLine();
    for (const auto& c : cases) {
        // OnLanguageSwitch toggles the language, so it is called only when the language differs
        // from the case's; only the last case changes it.
        if (dlg->english() != c.english) dlg->OnLanguageSwitch();
        // The boxes are cleared for each case, so the count of one belongs to this case alone,
        // even when both identifiers are bad.
        platform.boxes.clear();
        platform.transparentAnswer = {true, c.local, c.remote};
        dlg->OnTransparent();
        ASSERT_EQ(platform.boxes.size(), 1u) << c.local << "/" << c.remote;
        EXPECT_EQ(platform.boxes[0].text, c.message);
        EXPECT_EQ(platform.boxes[0].caption, APP_TITLE);
        // The dialog itself was shown in the language under test, not only the message.
        EXPECT_EQ(platform.transparentDialogs.back(), c.english);

        // A default answer takes the cancel path. Its packet must be the next one read, which
        // proves the rejected answer sent nothing.
        platform.transparentAnswer = {};
        dlg->OnTransparent();
        EXPECT_EQ(Next(20), ToHex(Hex(CANCEL_EXTENDED))) << "nothing came before the cancel";
    }
}

TEST_F(Transparent, ButtonStaysHiddenAndNothingIsKept) {
    StartOnLine();
    // The button is hidden but stays enabled, following the port like the other commands.
    EXPECT_FALSE(C(id::TRANSPARENT).visible);
    EXPECT_TRUE(C(id::TRANSPARENT).enabled) << "enabled with the port, as the other commands";
    // A click routed to the hidden button must not open the dialog.
    dlg->Click(id::TRANSPARENT);
    EXPECT_TRUE(platform.transparentDialogs.empty()) << "a hidden button takes no click";

    // The settings text and the control change counter are taken before sending, to show that a
    // transparent send keeps nothing.
    const std::string before = Settings();
    const uint64_t changes = dlg->controls().ChangeCount();
    platform.transparentAnswer = {true, "1", "2"};
    dlg->OnTransparent();
    // Only the first five bytes' text is compared, because identifiers 1 and 2 fill the rest.
    EXPECT_EQ(Next(20).substr(0, 14), "AA 55 07 00 02");
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(dlg->controls().ChangeCount(), changes) << "no control changed";
}

}  // namespace
}  // namespace tovrin
