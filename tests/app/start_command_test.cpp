// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "sim/virtual_converter.h"
#include "support/host_line.h"

namespace tovrin {
namespace {

using test::Hex;
using test::HostLineTest;
using test::ToHex;

// These nine control ids must stay disabled until a start command has been sent.
constexpr int SEND_BUTTONS[] = {1012, 1045, 1075, 1085, 1092, 1099, 1106, 1113, 1031};

class StartCommand : public HostLineTest {
protected:
    // Reads a key from the profile's "CAN" section. A key that was never written reads as
    // "<absent>".
    std::string Stored(const std::string& key) const { return dlg->profile().ReadText("CAN", key, "<absent>"); }
};

TEST_F(StartCommand, DefaultWindowStarts250kbpsExtendedNormalAndUnlocksSending) {
    StartOnLine();
    // Opening the line alone leaves every send control disabled.
    for (int button : SEND_BUTTONS) ASSERT_FALSE(C(button).enabled) << button;
    dlg->Click(id::SET_AND_START);
    EXPECT_EQ(Next(20), ToHex(Hex("AA 55 12 05 02 00x14 19")));
    // A single start click enables all nine controls.
    for (int button : SEND_BUTTONS) EXPECT_TRUE(C(button).enabled) << button;
}

TEST_F(StartCommand, CustomModeSendsTheTimingFields) {
    StartOnLine();
    dlg->Click(id::CUSTOM_BIT_RATE_CHECK);
    dlg->Click(id::SET_AND_START);
    EXPECT_EQ(Next(20), ToHex(Hex("AA 55 13 01 02 00x8 00 05 04 0C 00 00 2B")));
}

// The retransmission flag has opposite senses in the two packets; a short identifier
// is filled with zeros on the left.
TEST_F(StartCommand, WindowChoicesReachBothPackets) {
    // Next(20) reads exactly one start packet of 20 bytes.
    StartOnLine();
    dlg->Choose(id::STANDARD_BIT_RATE, 0);
    dlg->Choose(id::FRAME_TYPE, 0);
    dlg->Choose(id::WORK_MODE, 3);
    dlg->Type(id::FILTER_ID, "12345678");
    dlg->Type(id::MASK_ID, "7FF");
    dlg->Click(id::NO_RETRANSMIT);  // counts at once, without waiting for a tick
    dlg->Click(id::SET_AND_START);
    // The filter 12345678 shows up low byte first as 78 56 34 12. The mask "7FF" is filled with
    // zeros to FF 07 00 00.
    EXPECT_EQ(Next(20), ToHex(Hex("AA 55 12 01 01 78 56 34 12 FF 07 00 00 03 01 00 00 00 00 32")));

    dlg->Click(id::CUSTOM_BIT_RATE_CHECK);  // the 1Mbps timing: 6 and 5 quanta, prescaler 3
    // The second start uses the same filter and mask, so only the fields that depend on the mode
    // change.
    dlg->Click(id::SET_AND_START);
    EXPECT_EQ(Next(20), ToHex(Hex("AA 55 13 00 01 78 56 34 12 FF 07 00 00 00 05 04 03 00 03 3D")));
}

TEST_F(StartCommand, OverlongIdentifierIsRefusedFilterFirstAndNothingIsSent) {
    const struct {
        // In the first case both identifiers are overlong, yet only the filter message appears.
        // The filter is checked before the mask.
        const char *filter, *mask, *message;
    } cases[] = {
        {"123456789", "123456789", "滤波ID数据长度不能超过4个字节"},
        {"00000000", "123456789", "屏蔽ID数据长度不能超过4个字节"},
    };
    for (const auto& c : cases) {
        // Each case gets its own line and window, and both are dropped at the end of the pass.
        test::HostLine peer;
        Start();
        test::OpenPortOn(*dlg, peer.DevicePath());
        dlg->Type(id::FILTER_ID, c.filter);
        dlg->Type(id::MASK_ID, c.mask);
        dlg->Click(id::SET_AND_START);
        ASSERT_EQ(platform.boxes.size(), 1u) << c.message;
        EXPECT_EQ(platform.boxes[0].text, c.message) << "the same text in the English window";
        EXPECT_EQ(platform.boxes[0].caption, APP_TITLE);
        // A refused start leaves the send controls disabled.
        for (int button : SEND_BUTTONS) EXPECT_FALSE(C(button).enabled) << button;

        dlg->Type(id::FILTER_ID, "");  // an empty identifier sends zero
        dlg->Type(id::MASK_ID, "0");
        dlg->Click(id::SET_AND_START);
        // The only packet the peer receives is the default one, which shows that the refused click
        // wrote nothing.
        EXPECT_EQ(ToHex(peer.Next(20)), ToHex(Hex("AA 55 12 05 02 00x14 19"))) << "only the good packet came";
        platform.boxes.clear();
        dlg.reset();
    }
}

TEST_F(StartCommand, SendingTwiceSendsTheSamePacketTwice) {
    StartOnLine();
    dlg->Click(id::SET_AND_START);
    dlg->Click(id::SET_AND_START);
    // Both clicks send identical 20-byte packets back to back. A second start is not suppressed.
    EXPECT_EQ(Next(40), ToHex(Hex("AA 55 12 05 02 00x14 19 AA 55 12 05 02 00x14 19")));
    for (int button : SEND_BUTTONS) EXPECT_TRUE(C(button).enabled) << button;
}

TEST_F(StartCommand, SettingsAreStoredAsShownAndRestored) {
    Start();
    dlg->Choose(id::FRAME_TYPE, 0);
    dlg->Choose(id::WORK_MODE, 2);
    dlg->Type(id::FILTER_ID, "1FF");
    dlg->Type(id::MASK_ID, "00000700");
    // Each choice is stored as soon as it changes, as the text shown, and typed identifiers are
    // stored unpadded.
    EXPECT_EQ(Stored("TYPE"), "Standard frame");
    EXPECT_EQ(Stored("MODE"), "Silent mode");
    EXPECT_EQ(Stored("Filter ID"), "1FF");
    EXPECT_EQ(Stored("Mask ID"), "00000700");
    // A snapshot of all stored settings, taken so that the check on the next lines can compare
    // against it after the box is clicked.
    const std::string before = Settings();
    dlg->Click(id::NO_RETRANSMIT);
    EXPECT_EQ(Settings(), before) << "the box is not stored";

    // A fresh Start reads the stored texts back into the controls.
    Start();
    EXPECT_EQ(C(id::FRAME_TYPE).text, "Standard frame");
    EXPECT_EQ(C(id::WORK_MODE).text, "Silent mode");
    EXPECT_EQ(C(id::FILTER_ID).text, "1FF");
    EXPECT_EQ(C(id::MASK_ID).text, "00000700");
}

// A choice stored in one language finds its entry in the other, so a switch changes
// nothing that is sent; the stored texts stay as they were written.
TEST_F(StartCommand, LanguageSwitchKeepsEveryChoice) {
    StartOnLine();
    dlg->Choose(id::FRAME_TYPE, 0);
    dlg->Choose(id::WORK_MODE, 2);
    dlg->Choose(id::SEND_ROWS[2].frameType, 1);
    dlg->OnLanguageSwitch();
    EXPECT_EQ(C(id::FRAME_TYPE).text, "标准帧");
    EXPECT_EQ(C(id::WORK_MODE).text, "静默模式");
    EXPECT_EQ(C(id::SEND_ROWS[2].frameType).text, "远程帧");
    EXPECT_EQ(Stored("TYPE"), "Standard frame") << "the switch does not rewrite it";
    dlg->Click(id::SET_AND_START);
    // The packet matches the choices made before the switch, so the translated entries select the
    // same values.
    EXPECT_EQ(Next(20), ToHex(Hex("AA 55 12 05 01 00x8 02 00x5 1A")));
    dlg->Click(id::SEND_ROWS[2].button);
    // Row 3's remote choice survives the switch, and its default data goes out as a remote frame.
    EXPECT_EQ(Next(13), ToHex(Hex("AA D8 02 00 11 22 33 44 55 66 77 88 55")));

    dlg->Choose(id::WORK_MODE, 3);
    // A choice made after the switch is stored in the language shown at that time.
    EXPECT_EQ(Stored("MODE"), "环回静默模式");
    dlg->OnLanguageSwitch();
    EXPECT_EQ(C(id::FRAME_TYPE).text, "Standard frame");
    EXPECT_EQ(C(id::WORK_MODE).text, "Loop back + silent mode");
    EXPECT_EQ(C(id::SEND_ROWS[2].frameType).text, "Remote frame");
}

TEST_F(StartCommand, VirtualConverterTakesTheConfigurationTheWindowChose) {
    sim::VirtualConverter converter;
    converter.Start();
    Start();
    test::OpenPortOn(*dlg, converter.DevicePath());
    ASSERT_TRUE(dlg->port().IsOpen());

    dlg->Choose(id::STANDARD_BIT_RATE, 6);  // 125kbps
    dlg->Choose(id::FRAME_TYPE, 0);
    dlg->Choose(id::WORK_MODE, 1);
    dlg->Type(id::FILTER_ID, "00000123");
    dlg->Type(id::MASK_ID, "000007FF");
    dlg->Click(id::SET_AND_START);
    // The converter reads the port asynchronously, so the test waits until it has decoded a start
    // command.
    ASSERT_TRUE(test::WaitUntil([&] { return converter.State().start.has_value(); }));
    const sim::StartCommand standard = *converter.State().start;
    EXPECT_EQ(standard.bitRateCode, 7);
    EXPECT_FALSE(standard.timing.has_value());
    EXPECT_EQ(standard.settings.format, FrameFormat::Standard);
    EXPECT_EQ(standard.settings.filterId, 0x123u);
    EXPECT_EQ(standard.settings.maskId, 0x7FFu);
    EXPECT_EQ(standard.settings.workMode, 1);
    EXPECT_FALSE(standard.settings.noRetransmit);

    dlg->Click(id::CUSTOM_BIT_RATE_CHECK);
    dlg->Choose(id::BS1, 3);
    dlg->Type(id::PRESCALER, "39");
    dlg->Click(id::NO_RETRANSMIT);
    dlg->Click(id::SET_AND_START);
    // The earlier start is already stored, so the wait is for the timing fields that only the
    // custom start carries.
    ASSERT_TRUE(test::WaitUntil([&] { return converter.State().start->timing.has_value(); }));
    const sim::StartCommand custom = *converter.State().start;
    EXPECT_EQ(custom.timing->sjwEntry, 0);
    EXPECT_EQ(custom.timing->bs1Entry, 3);
    EXPECT_EQ(custom.timing->bs2Entry, 4);
    EXPECT_EQ(custom.timing->prescaler, 39);
    // The no-retransmit click takes effect in the very next start command.
    EXPECT_TRUE(custom.settings.noRetransmit);
    EXPECT_EQ(custom.settings.filterId, 0x123u);
    EXPECT_EQ(custom.settings.workMode, 1);
}

}  // namespace
}  // namespace tovrin
