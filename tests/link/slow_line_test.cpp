// SPDX-License-Identifier: GPL-3.0-or-later
// The channel against a bare pseudo-terminal whose far end reads only when the test
// says: a line that takes nothing, and chunks that wait while the owner is busy.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>

#include "link/packet.h"
#include "link/serial_port.h"
#include "sim/pseudo_terminal.h"
#include "support/hex.h"
#include "support/pump.h"
#include "support/recording_owner.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using test::RecordingOwner;

constexpr unsigned PORT = 4;

// Everything the far end has been sent so far.
Bytes Drain(int masterFd) {
    Bytes all;
    uint8_t chunk[4096];
    for (;;) {
        pollfd p{masterFd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return all;
        const ssize_t n = read(masterFd, chunk, sizeof chunk);
        if (n <= 0) return all;
        all.insert(all.end(), chunk, chunk + n);
    }
}

Bytes FramePacket(uint8_t number) {
    CanFrame f;
    f.id = 0x100;
    f.length = f.carried = 8;
    f.data.fill(number);
    return BuildDataPacket(f);  // 13 bytes
}

class SlowLine : public ::testing::Test {
protected:
    // No monitor thread yet: nothing leaves the queue until the test starts one.
    void Open(unsigned baud) { ASSERT_TRUE(port.OpenPort(&owner, pty.SlavePath(), PORT, baud)); }

    size_t QueueRunFrames() {
        size_t accepted = 0;
        for (; accepted < 1000; ++accepted) {
            const Bytes packet = FramePacket(static_cast<uint8_t>(accepted));
            if (!port.RequestRunWrite(packet.data(), packet.size())) break;
        }
        return accepted;
    }

    sim::PseudoTerminal pty;
    RecordingOwner owner;
    CSerialPort port;
};

TEST_F(SlowLine, ARunMayQueueAQuarterSecondOfTheLineAndIsRefusedQuietlyBeyond) {
    const struct {
        unsigned baud;
        size_t room, frames;
    } cases[] = {
        {9600, 240, 18},
        {115200, 2880, 221},
        {300, 7, 1},  // slower than one frame in 250 ms: one frame at a time still goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        Open(c.baud);
        EXPECT_EQ(port.RunWriteCapacity(), c.room);
        EXPECT_EQ(QueueRunFrames(), c.frames);
        EXPECT_EQ(port.PendingWriteBytes(), c.frames * 13);
        port.ClosePort();
    }
    // The owner tells a refused run in its own words: the channel reports nothing.
    EXPECT_TRUE(test::HoldsThroughout(port, 20ms, [&] { return owner.errors.empty(); }));
}

TEST_F(SlowLine, SingleRequestsFitWhileTheRunFillsItsRoom) {
    Open(9600);
    const size_t runFrames = QueueRunFrames();
    const SettingsPacket query = BuildBusStateQuery();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(port.RequestWrite(query.data(), query.size()));
    EXPECT_EQ(port.PendingWriteBytes(), runFrames * 13 + 20 * query.size());
}

TEST_F(SlowLine, DiscardedRunLeavesTheSingleRequestsInOrder) {
    Open(115200);
    const SettingsPacket query = BuildBusStateQuery();
    ASSERT_TRUE(port.RequestWrite(query.data(), query.size()));
    const size_t runFrames = QueueRunFrames();
    ASSERT_GT(runFrames, 2u);
    ASSERT_TRUE(port.RequestWrite(query.data(), query.size()));
    port.DiscardRunWrites();
    EXPECT_EQ(port.PendingWriteBytes(), 2 * query.size());
    port.StartMonitor();
    const Bytes single(query.begin(), query.end());
    EXPECT_EQ(test::ToHex(Drain(pty.MasterFd())), test::ToHex(single) + " " + test::ToHex(single));
}

std::atomic<int64_t> g_reads{0};
int64_t ReadCountingClock() { return 1'000'000 * ++g_reads; }

// The owner is busy (a dialog) while a second chunk arrives: each chunk keeps the time
// its read took it, however late the owner handles it.
TEST(ArrivalTime, IsTakenByTheReadNotByTheDelivery) {
    sim::PseudoTerminal pty;
    RecordingOwner owner;
    CSerialPort port(ReadCountingClock);
    ASSERT_TRUE(port.OpenPort(&owner, pty.SlavePath(), PORT, 115200));
    port.StartMonitor();
    const auto write = [&](const char* hex) {
        const Bytes bytes = test::Hex(hex);
        ASSERT_EQ(::write(pty.MasterFd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    write("01 02");
    pollfd notify{port.NotifyFd(), POLLIN, 0};
    ASSERT_EQ(poll(&notify, 1, 5000), 1);
    write("03 04 05");  // waits in the line until the owner has taken the first chunk
    ASSERT_TRUE(test::PumpUntil(port, [&] { return owner.bytes.size() == 5; }));
    const int64_t first = owner.arrivals[0];
    EXPECT_EQ(owner.arrivals,
              (std::vector<int64_t>{first, first, first + 1'000'000, first + 1'000'000, first + 1'000'000}));
}

}  // namespace
}  // namespace tovrin
