// SPDX-License-Identifier: GPL-3.0-or-later
// Received frames keep the time their bytes arrived, however long the window was busy
// before it handled them (a dialog open, a long save).
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>

#include "records/record_files.h"
#include "support/host_line.h"

namespace tovrin {
namespace {

// Every read of the port is 50 ms after the one before, from the moment `now` shows.
std::atomic<int64_t> g_reads{0};
int64_t ReadEvery50ms() { return test::FixedArrival() + 50'000 * ++g_reads; }

class ArrivalTime : public test::HostLineTest {};

TEST_F(ArrivalTime, ChunksHandledTogetherAfterAPauseKeepTheirReadTimes) {
    g_reads = 0;
    platform.arrivalClock = ReadEvery50ms;
    StartOnLine();
    line.Write(test::Hex("AA C2 23 01 11 22 55"));
    pollfd notify{dlg->port().NotifyFd(), POLLIN, 0};
    ASSERT_EQ(poll(&notify, 1, 5000), 1);           // the first chunk is read and waits for the window
    line.Write(test::Hex("AA C2 56 04 33 44 55"));  // waits in the line while the window is busy
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return dlg->trafficList().size() == 2; }));

    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::TimeScale], "14:03:27:095");
    EXPECT_EQ(dlg->trafficList().row(1)[TrafficColumn::TimeScale], "14:03:27:145");
    platform.saveChoice = SaveChoice{dir.File("out.log"), 1};
    dlg->OnExportRecords(RecordFormat::CandumpLog);
    EXPECT_EQ(test::ReadFileBytes(dir.File("out.log")),
              "(1796997807.095000) tovrin0 123#1122\n(1796997807.145000) tovrin0 456#3344\n");
}

}  // namespace
}  // namespace tovrin
