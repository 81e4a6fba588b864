// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/transparent.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"

namespace tovrin {
namespace {

// A confirmed dialog result with the local and remote IDs as typed.
TransparentDialogResult Confirmed(const char* local, const char* remote) { return {true, local, remote}; }

Bytes PacketOf(const TransparentDialogResult& result, int frameTypeEntry) {
    const Checked<SettingsPacket> built = BuildTransparentCommand(result, frameTypeEntry);
    EXPECT_TRUE(built.value.has_value());
    return built.value ? BytesOf(*built.value) : Bytes{};
}

// The packet is AA 55 07, then 00 for a confirmed dialog, then frameTypeEntry + 1, then the remote
// ID at bytes 5 to 8 and the local ID at bytes 9 to 12, least significant byte first. So "456"
// becomes 56 04 00 00 and "123" becomes 23 01 00 00.
TEST(TransparentCommand, ConfirmedCarriesRemoteThenLocal) {
    EXPECT_EQ(PacketOf(Confirmed("123", "456"), 0),
              HexBytes("AA 55 07 00 01 56 04 00 00 23 01 00 00 00 00 00 00 00 00 86"));
    EXPECT_EQ(PacketOf(Confirmed("123", "456"), 1),
              HexBytes("AA 55 07 00 02 56 04 00 00 23 01 00 00 00 00 00 00 00 00 87"));
    EXPECT_EQ(PacketOf(Confirmed("00000000", "1FFFFFFF"), 1),
              HexBytes("AA 55 07 00 02 FF FF FF 1F 00 00 00 00 00 00 00 00 00 00 25"));
}

// Cancel puts AA in byte 3 and zeros in both ID fields; the typed text is not checked, so even
// nine digits pass.
TEST(TransparentCommand, CancelSendsZerosWhateverWasTyped) {
    const Bytes expected = HexBytes("AA 55 07 AA 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 B3");
    EXPECT_EQ(PacketOf(TransparentDialogResult{}, 1), expected);
    EXPECT_EQ(PacketOf({false, "123456789", ""}, 1), expected);
}

// Nine digits or empty text on either side refuses with one message; unlike the start command, an
// empty ID is not sent as zeros.
TEST(TransparentCommand, BadIdentifiersRefuseRemoteFirst) {
    for (const TransparentDialogResult& r :
         {Confirmed("123", "123456789"), Confirmed("123456789", "123456789"), Confirmed("", "1"), Confirmed("1", "")}) {
        const Checked<SettingsPacket> built = BuildTransparentCommand(r, 1);
        EXPECT_FALSE(built.value) << r.localId << " / " << r.remoteId;
        EXPECT_EQ(built.refusal.For(false), "ID有错误");
        EXPECT_EQ(built.refusal.For(true), "ID error");
    }
}

TEST(TransparentDialog, TextsOfEachLanguage) {
    const TransparentDialogTexts& zh = TransparentDialogFor(false);
    EXPECT_EQ(zh.templateId, 132);
    EXPECT_EQ(zh.title, "透明传输");
    EXPECT_EQ(zh.localIdLabel, "本地ID: 0x");
    EXPECT_EQ(zh.remoteIdLabel, "远程ID: 0x");
    EXPECT_EQ(zh.okCaption, "确定");
    EXPECT_EQ(zh.cancelCaption, "取消");

    const TransparentDialogTexts& en = TransparentDialogFor(true);
    EXPECT_EQ(en.templateId, 133);
    EXPECT_EQ(en.title, "Transparent transmission");
    EXPECT_EQ(en.localIdLabel, "Local ID: 0x");
    EXPECT_EQ(en.remoteIdLabel, "Remote ID: 0x");
    EXPECT_EQ(en.okCaption, "OK");
    EXPECT_EQ(en.cancelCaption, "Cancel");

    // A default result holds eight zeros in both fields and counts as a cancel, as the cancel test
    // shows.
    EXPECT_EQ(TransparentDialogResult{}.localId, "00000000");
    EXPECT_EQ(TransparentDialogResult{}.remoteId, "00000000");
}

}  // namespace
}  // namespace tovrin
