// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/receiving_fixture.h"

namespace tovrin {
namespace {

using Rows = std::vector<std::string>;
using sim::PacketForm;

constexpr int kRing = 100000;

// A ring far longer than the default, filled frame by frame as the port hands them in.
class LargeRing : public test::ReceivingTest {
protected:
    void SetUp() override {
        Start();
        dlg->Type(id::BUFFER_FRAMES, std::to_string(kRing));
    }

    // Frame k has identifier k (the frame packet carries all 32 bits) and its low
    // byte as first data byte.
    void ReceiveFrames(uint32_t first, uint32_t last) {
        for (uint32_t id = first; id <= last; ++id) ReceiveFrame(id, PacketForm::FramePacket, static_cast<uint8_t>(id));
    }

    Rows Row(const std::string& no, const std::string& id, const std::string& data) const {
        return {no, "Receive", "14:03:27:045", "Data frame", "Standard frame", id, "2", data};
    }
};

TEST_F(LargeRing, WrapsOntoTheOldestRowsWithTheirFullTexts) {
    ReceiveFrames(1, kRing + 3);
    ASSERT_EQ(dlg->trafficList().size(), kRing);
    EXPECT_EQ(Cells(0), Row("0", "000186a1", "a1 22 "));
    EXPECT_EQ(Cells(2), Row("2", "000186a3", "a3 22 "));
    EXPECT_EQ(Cells(3), Row("3", "00000004", "04 22 "));
    EXPECT_EQ(Cells(kRing - 1), Row("99999", "000186a0", "a0 22 "));
    EXPECT_EQ(dlg->recordCounter(), 3);
}

TEST_F(LargeRing, ClearEmptiesItAndTheNextFrameIsNumberZero) {
    ReceiveFrames(1, kRing + 1);
    dlg->Click(id::CLEAR_LIST);
    EXPECT_EQ(dlg->trafficList().size(), 0);
    ReceiveFrames(7, 7);
    ASSERT_EQ(dlg->trafficList().size(), 1);
    EXPECT_EQ(Cells(0), Row("0", "00000007", "07 22 "));
}

// Each identifier keeps one row with the newest frame's texts and counts the rest.
TEST_F(LargeRing, StatisticsKeepOneRowPerIdentifier) {
    dlg->Click(id::RECEIVE_ONLY);
    dlg->Click(id::STATISTICS);
    constexpr uint32_t kIds = 5000;
    for (int round = 0; round < 3; ++round) ReceiveFrames(1, kIds);
    ASSERT_EQ(dlg->trafficList().size(), static_cast<int>(kIds));
    EXPECT_EQ(Cells(0), Row("0", "00000001", "01 22 "));
    EXPECT_EQ(Cells(kIds - 1), Row("4999", "00001388", "88 22 "));
    for (const int position : {0, 2500, static_cast<int>(kIds) - 1})
        EXPECT_EQ(StatisticsText(dlg->trafficList().statistics(position), StatisticsColumn::Count), "3");
}

// A row keeps the language it was made in; only the rows after a switch change.
TEST_F(LargeRing, RowsKeepTheLanguageTheyWereMadeIn) {
    ReceiveFrame(0x123);
    dlg->OnLanguageSwitch();
    ReceiveFrame(0x124, PacketForm::FramePacket);
    dlg->OnLanguageSwitch();
    EXPECT_EQ(Cells(0), Row("0", "00000123", "11 22 "));
    EXPECT_EQ(Cells(1), (Rows{"1", "接受", "14:03:27:045", "数据帧", "标准帧", "00000124", "2", "11 22 "}));
}

}  // namespace
}  // namespace tovrin
