// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frame_names.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Only the extended sent frame has a capital F; the standard one reads "Standard frame". The bool
// chooses English over Chinese.
TEST(FrameNames, SentFramesAndSelectorsSayExtendedFrameWithCapitalF) {
    EXPECT_EQ(FrameFormatText(FrameFormat::Extended, Direction::Send, true), "Extended Frame");
    EXPECT_EQ(FrameFormatText(FrameFormat::Extended, Direction::Send, false), "扩展帧");
    EXPECT_EQ(FrameFormatText(FrameFormat::Standard, Direction::Send, true), "Standard frame");
    EXPECT_EQ(DirectionText(Direction::Send, true), "Send");
    EXPECT_EQ(DirectionText(Direction::Send, false), "发送");
}

// Index 0 alone maps to Standard; every other index, -1 included, gives Extended.
TEST(FrameFormatOfEntry, StandardOnlyForTheFirstEntry) {
    EXPECT_EQ(FrameFormatOfEntry(0), FrameFormat::Standard);
    EXPECT_EQ(FrameFormatOfEntry(1), FrameFormat::Extended);
    EXPECT_EQ(FrameFormatOfEntry(-1), FrameFormat::Extended);
}

}  // namespace
}  // namespace tovrin
