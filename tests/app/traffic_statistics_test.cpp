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

constexpr int64_t kStart = 1796997807045000;  // the fake clock's moment

// Starts the dialog before every test.
class TrafficStatistics : public test::ReceivingTest {
protected:
    void SetUp() override { Start(); }

    // Receive-only comes first, because the statistics check stays disabled until it is set.
    void TurnStatisticsOn() {
        dlg->Click(id::RECEIVE_ONLY);
        dlg->Click(id::STATISTICS);
    }

    // Sets the fake clock to kStart plus the offset in microseconds before the frame arrives, so
    // the frame takes that time.
    void ReceiveAt(int64_t microsAfterStart, uint32_t id, PacketForm form = PacketForm::DataPacket) {
        platform.now.epochMicros = kStart + microsAfterStart;
        ReceiveFrame(id, form);
    }

    // "Frame ID|Count|Cycle" of every row, top to bottom.
    Rows Statistics() const {
        Rows rows;
        for (int p = 0; p < dlg->trafficList().size(); ++p) {
            // Count and Cycle come from the row's statistics, while the Frame ID comes from its
            // texts.
            const RowStatistics& s = dlg->trafficList().statistics(p);
            rows.push_back(dlg->trafficList().row(p)[TrafficColumn::FrameId] + "|" +
                           StatisticsText(s, StatisticsColumn::Count) + "|" +
                           StatisticsText(s, StatisticsColumn::Cycle));
        }
        return rows;
    }
};

TEST_F(TrafficStatistics, EachIdentifierCountsItsFramesAndTheTimeBetweenTheLastTwo) {
    TurnStatisticsOn();
    ReceiveAt(0, 0x100);
    ReceiveAt(5000, 0x200, PacketForm::FramePacket);
    // The first frame of an identifier shows count 1 and an empty cycle, whichever packet form
    // carried it.
    EXPECT_EQ(Statistics(), (Rows{"00000100|1|", "00000200|1|"}));
    ReceiveAt(10300, 0x100, PacketForm::FramePacket);
    ReceiveAt(20300, 0x100);
    ReceiveAt(1005000, 0x200);
    // 0x100 came at 0, 10.3 and 20.3 ms, giving count 3 and a cycle of 20,300 − 10,300 µs = 10.0
    // ms between the last two. 0x200 came at 5 and 1005 ms, giving 1000.0.
    EXPECT_EQ(Statistics(), (Rows{"00000100|3|10.0", "00000200|2|1000.0"}));
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::Data], "11 22 ") << "the record's texts stay as they were";
}

// Frame ID texts show only the identifier's value: the format keeps the rows apart.
TEST_F(TrafficStatistics, StandardAndExtendedFramesOfOneIdentifierCountApart) {
    TurnStatisticsOn();
    CanFrame frame;
    frame.id = 0x181;
    for (const FrameFormat format : {FrameFormat::Standard, FrameFormat::Extended, FrameFormat::Standard}) {
        frame.format = format;
        // The clock is never moved here, so all three frames share one time.
        Receive(sim::EncodeFrame(frame, PacketForm::DataPacket));
    }
    // The two standard frames share row 0 with a cycle of 0.0, as no time passed; the extended
    // frame counts alone on row 1.
    EXPECT_EQ(Statistics(), (Rows{"00000181|2|0.0", "00000181|1|"}));
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::FrameFormat], "Standard frame");
    EXPECT_EQ(dlg->trafficList().row(1)[TrafficColumn::FrameFormat], "Extended frame");
}

TEST_F(TrafficStatistics, ClearingStartsEveryCountAgain) {
    TurnStatisticsOn();
    ReceiveAt(0, 0x100);
    ReceiveAt(1000, 0x100);
    dlg->Click(id::CLEAR_LIST);
    // After clearing, 0x100 starts again at count 1 with no cycle, though two frames came before.
    ReceiveAt(2500, 0x100);
    EXPECT_EQ(Statistics(), (Rows{"00000100|1|"}));
}

TEST_F(TrafficStatistics, ARowTheRingOverwritesCountsFromItsNewFrame) {
    // The buffer is set to two rows.
    dlg->Type(id::BUFFER_FRAMES, "2");
    TurnStatisticsOn();
    ReceiveAt(0, 0x1);
    ReceiveAt(1000, 0x1);
    ReceiveAt(2000, 0x2);
    // 0x1 twice on row 0 and 0x2 on row 1 have already filled both rows.
    ReceiveAt(3000, 0x3);  // the counter wraps: row 0 goes to the new identifier
    EXPECT_EQ(Statistics(), (Rows{"00000003|1|", "00000002|1|"}));
    // This frame comes 0.5 ms after the 0x3 at 3 ms, giving count 2 and cycle 0.5.
    ReceiveAt(3500, 0x3);
    EXPECT_EQ(Statistics(), (Rows{"00000003|2|0.5", "00000002|1|"}));
}

TEST_F(TrafficStatistics, NormalPlacementCountsEachRowsOwnFrameOnly) {
    ReceiveAt(0, 0x100);
    ReceiveAt(1000, 0x100);
    // Without statistics each frame gets a row of its own, and each row is counted once.
    EXPECT_EQ(Statistics(), (Rows{"00000100|1|", "00000100|1|"}));

    // Turned on later, a row counts on from the frame it already holds.
    TurnStatisticsOn();
    // Row 0 holds 0x100 from time 0, and this frame 4 ms later counts on from it, giving count 2
    // and cycle 4.0; row 1 keeps its 1.
    ReceiveAt(4000, 0x100);
    EXPECT_EQ(Statistics(), (Rows{"00000100|2|4.0", "00000100|1|"}));
}

// The list has ten headings, the last two for the statistics columns.
TEST_F(TrafficStatistics, HeadingsFollowTheRecordsEightInBothLanguages) {
    const auto lastTwo = [this] {
        const std::vector<std::string>& items = C(id::TRAFFIC_LIST).items;
        EXPECT_EQ(items.size(), 10u);
        return Rows(items.end() - 2, items.end());
    };
    EXPECT_EQ(lastTwo(), (Rows{"Count", "Cycle (ms)"}));
    // The Data heading sits at index 7, the eighth.
    EXPECT_EQ(C(id::TRAFFIC_LIST).items[7], "Data(LDouble-click Hex->Dec)");
    dlg->OnLanguageSwitch();
    // Both statistics headings follow the language switch.
    EXPECT_EQ(lastTwo(), (Rows{"计数", "周期(ms)"}));
}

}  // namespace
}  // namespace tovrin
