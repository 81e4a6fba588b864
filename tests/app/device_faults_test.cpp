// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/control_ids.h"
#include "link/port_name.h"
#include "sim/virtual_converter.h"
#include "support/dialog_fixture.h"
#include "support/pump.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using test::DialogTest;

// Runs the window against a simulated converter that the test can remove and plug in again.
class DeviceFaults : public DialogTest {
protected:
    // Types the converter's device path and clicks Open; callers check port().IsOpen() to see
    // whether the open succeeded.
    void OpenOn(const sim::VirtualConverter& converter) {
        dlg->Type(id::PORT, converter.DevicePath());
        dlg->Click(id::OPEN);
    }

    // A few raw frames through the converter reach the traffic list.
    bool TrafficFlows(sim::VirtualConverter& converter) {
        // Success means exactly five more records than before within the pump timeout, so frames
        // left over from earlier traffic would make it fail.
        const int before = dlg->recordCounter();
        sim::TrafficPlan plan;
        plan.count = 5;
        plan.raw = true;
        converter.Generate(plan);
        return test::PumpUntil(dlg->port(), [&] { return dlg->recordCounter() == before + 5; });
    }
};

TEST_F(DeviceFaults, VanishedDeviceIsToldOnceThenCloseAndOpenWorkAgain) {
    auto converter = std::make_unique<sim::VirtualConverter>();
    converter->Start();
    Start();
    OpenOn(*converter);
    ASSERT_TRUE(dlg->port().IsOpen());
    ASSERT_TRUE(TrafficFlows(*converter));

    converter->Vanish();
    // The loss of the device is reported by the port pumping alone, before the user does anything.
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return !platform.boxes.empty(); }));
    dlg->Click(id::BUS_MONITOR);  // a write to the line that is gone
    // Even after a failed write to the lost line, only one box appears over 500 ms.
    ASSERT_TRUE(test::HoldsThroughout(dlg->port(), 500ms, [&] { return platform.boxes.size() == 1; }));
    // The box ends with the port number derived from the device path, and its Stop icon marks it
    // as an error.
    const std::string portLine = "\nPort: " + std::to_string(PortNumberOfDevice(converter->DevicePath())) + "\n";
    EXPECT_TRUE(platform.boxes[0].text.ends_with(portLine)) << platform.boxes[0].text;
    EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Stop);

    // Close still works on a port whose device is gone and enables Open again.
    dlg->Click(id::CLOSE);
    EXPECT_FALSE(dlg->port().IsOpen());
    EXPECT_TRUE(C(id::OPEN).enabled);

    // Assigning the new converter destroys the old one, so the new device appears as a fresh
    // plug-in.
    converter = std::make_unique<sim::VirtualConverter>();  // plugged in again
    converter->Start();
    OpenOn(*converter);
    ASSERT_TRUE(dlg->port().IsOpen());
    EXPECT_TRUE(C(id::CLOSE).enabled);
    EXPECT_TRUE(TrafficFlows(*converter));
    // Closing and opening again on the same converter works and adds no box, so the count stays at
    // the single loss report.
    dlg->Click(id::CLOSE);
    OpenOn(*converter);
    EXPECT_TRUE(TrafficFlows(*converter));
    EXPECT_EQ(platform.boxes.size(), 1u);
}

// Nobody but root may open the device, and tests run as root: the open is tried by a
// child that has given root up.
TEST_F(DeviceFaults, PermissionDeniedNamesTheCure) {
    sim::VirtualConverter converter;
    // Mode 0 takes every permission from the device, and the opened directory stays writable for
    // the unprivileged child.
    ASSERT_EQ(chmod(converter.DevicePath().c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);  // the settings file stays writable
    Start();
    // The block runs in a child process; it drops root to uid 65534 (exit 2 if that fails) and
    // exits 0 only when exactly one box names the error, the usermod cure and the device path, and
    // the port stayed closed.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(2);
            OpenOn(converter);
            const bool told = platform.boxes.size() == 1 &&
                              platform.boxes[0].text.find("permission denied") != std::string::npos &&
                              platform.boxes[0].text.find("usermod -aG dialout") != std::string::npos &&
                              platform.boxes[0].text.find(converter.DevicePath()) != std::string::npos;
            std::_Exit(told && !dlg->port().IsOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tovrin
