// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "link/assembler.h"
#include "link/serial_port.h"
#include "support/pump.h"
#include "support/recording_owner.h"
#include "support/sim_process.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;

// The macro has no braces, so `name` stays in scope for the rest of the test. The process is built
// first. The test is then skipped unless TOVRIN_SIM is set, and it stops at once if the process
// did not start.
#define START_SIM(name, ...)                                              \
    test::SimProcess name(__VA_ARGS__);                                   \
    if (!std::getenv("TOVRIN_SIM")) GTEST_SKIP() << "TOVRIN_SIM not set"; \
    ASSERT_TRUE(name.started())

// The first line the program prints is its pseudo-terminal device under /dev/pts/, which must be
// both readable and writable. SIGTERM must end the program with exit status 0.
TEST(SimProgram, PrintsTheDeviceFirstAndEndsOnSigterm) {
    START_SIM(sim, std::vector<std::string>{});
    const std::string device = sim.ReadLine();
    EXPECT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    EXPECT_EQ(access(device.c_str(), R_OK | W_OK), 0);
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitExit(10s), 0);
}

// With `--exit-after`, nothing is sent until the start packet arrives. Then 25 settings-form
// packets with identifier 0x321 come through before the program exits. DeliverPending hands over
// any bytes still read but not yet delivered, so the exact count can be checked. The last packet's
// first data byte is 24 because frames are numbered from 0.
TEST(SimProgram, SendsItsCountAfterAStartAndExits) {
    START_SIM(sim, std::vector<std::string>{"--count", "25", "--id", "321", "--form", "settings", "--exit-after"});
    const std::string device = sim.ReadLine();
    test::RecordingOwner owner;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(&owner, device, 1, 115200));
    port.StartMonitor();
    const SettingsPacket start = BuildStartPacket(1, {});
    ASSERT_TRUE(port.RequestWrite(start.data(), start.size()));
    ASSERT_TRUE(test::PumpUntil(port, [&] { return owner.bytes.size() >= 25 * SETTINGS_PACKET_SIZE; }));
    EXPECT_EQ(sim.WaitExit(10s), 0);
    port.DeliverPending();
    ASSERT_EQ(owner.bytes.size(), 25 * SETTINGS_PACKET_SIZE);
    SettingsPacket last{};
    std::copy_n(owner.bytes.end() - SETTINGS_PACKET_SIZE, SETTINGS_PACKET_SIZE, last.begin());
    EXPECT_TRUE(HasGoodChecksum(last));
    EXPECT_EQ(DecodeFramePacket(last).id, 0x321u);
    EXPECT_EQ(DecodeFramePacket(last).data[0], 24);
}

// The inner block ends `help`, so its process is finished before `bad` starts. An unknown option
// prints nothing on standard output and exits with status 2.
TEST(SimProgram, HelpAndBadOptions) {
    {
        START_SIM(help, std::vector<std::string>{"--help"});
        EXPECT_NE(help.ReadAll().find("--exit-after"), std::string::npos);
        EXPECT_EQ(help.WaitExit(10s), 0);
    }
    START_SIM(bad, std::vector<std::string>{"--no-such-option"});
    EXPECT_EQ(bad.ReadAll(), "");
    EXPECT_EQ(bad.WaitExit(10s), 2);
}

}  // namespace
}  // namespace tovrin
