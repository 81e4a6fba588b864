// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map's counts: changes from frame to frame and the share of frames a bit is set.
#include <gtest/gtest.h>

#include "analysis/bit_heat_map.h"
#include "support/can_frames.h"

namespace tovrin {
namespace {

FrameEvent Data(uint32_t id, const Bytes& data, FrameType type = FrameType::Data) {
    FrameEvent event;
    event.frame = test::MakeFrame(id, FrameFormat::Standard, type, data);
    return event;
}

TEST(BitHeatMap, CountsChangesAndOnesPerBit) {
    BitHeatMap map;
    for (uint8_t i = 0; i < 8; ++i) map.Take(Data(0x10, {i, 0x80}));  // a counter, a bit always set
    map.Take(Data(0x10, {}, FrameType::Remote));                      // carries no bits
    map.Take(Data(0x10, {0x07}));                                     // too short for byte 1
    const auto cells = map.Cells(0x10, false);
    EXPECT_EQ(map.Frames(0x10, false), 9u);
    EXPECT_EQ(cells[0].changes, 7u);  // 0,1,...,7 then 7
    EXPECT_EQ(cells[1].changes, 3u);
    EXPECT_EQ(cells[2].changes, 1u);
    EXPECT_DOUBLE_EQ(cells[0].onesShare, 5.0 / 9);
    EXPECT_EQ(cells[15].changes, 1u);            // the short frame reads byte 1 as 0
    EXPECT_DOUBLE_EQ(cells[15].onesShare, 1.0);  // of the frames that carried it
    EXPECT_EQ(map.Cells(0x11, false)[0].changes, 0u);
    EXPECT_EQ(map.Frames(0x10, true), 0u);
}

}  // namespace
}  // namespace tovrin
