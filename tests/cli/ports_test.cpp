// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "cli_process.h"
#include "link/serial_port.h"
#include "sim/virtual_converter.h"
#include "support/fake_platform.h"
#include "support/idle_child.h"
#include "support/pump.h"
#include "support/recording_owner.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// Terminals with a device behind them, leaving out UART slots without a chip.
std::set<std::string> PortsInSysfs() {
    std::set<std::string> paths;
    for (const fs::directory_entry& tty : fs::directory_iterator("/sys/class/tty")) {
        if (!fs::exists(tty.path() / "device")) continue;
        std::string type;
        std::ifstream(tty.path() / "type") >> type;
        if (type != "0") paths.insert("/dev/" + tty.path().filename().string());
    }
    return paths;
}

TEST(CliPorts, ListsEverySerialPortWithADescription) {
    test::TempDir dir;
    const test::CliResult result = test::RunCli({"ports"}, dir.path().string());
    ASSERT_EQ(result.status, 0) << result.err;
    std::set<std::string> listed;
    for (const std::string& line : test::SplitLines(result.out)) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(line.find('\t', tab + 1), std::string::npos) << line;
        EXPECT_GT(line.size(), tab + 1) << line;
        listed.insert(line.substr(0, tab));
    }
    EXPECT_EQ(listed, PortsInSysfs());
}

// The bus-state report of a virtual converter with no errors, as the window words it.
constexpr const char* QUIET_BUS =
    " Transmit error counter:0\t\tReceive error counter:0\n"
    " Error flag:\u65e0\t\tLast error code:  No Error\n";

// What the window writes when the user opens its virtual converter, the CLI opens too.
TEST(CliPortNames, OpensTheVirtualConverterTheWindowRemembered) {
    test::TempDir dir;
    {
        test::FakePlatform platform;
        CKelvaraDlg window(platform, dir.File("cfgCANA.ini"));
        window.OnInitDialog();
        window.Choose(id::PORT, static_cast<int>(window.controls().Get(id::PORT).items.size()) - 1);
        window.Click(id::OPEN);
        ASSERT_TRUE(window.port().IsOpen());
        window.Click(id::CLOSE);
    }
    ASSERT_NE(test::ReadFileBytes(dir.File("cfgCANA.ini")).find("COM=virtual converter (demo)"), std::string::npos);

    const test::CliResult result = test::RunCli({"bus-state"}, dir.path().string());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, QUIET_BUS);
    EXPECT_EQ(result.err, "");
}

TEST(CliPortNames, NamesOutsideCom1ToCom99AreRefused) {
    test::TempDir dir;
    for (const char* name : {"COM0", "COMx", "COM100"}) {
        const test::CliResult result = test::RunCli({"bus-state", "--port", name}, dir.path().string());
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(result.err, std::string("tovrin-cli: cannot open ") + name + ": " + name +
                                  " is not a port name: give COM1 to COM99 or a device path such as /dev/ttyUSB0.\n");
    }
}

// Each run gets a lock directory of its own, so runs never see each other's files.
class CliLock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("TOVRIN_LOCK_DIR", locks.path().c_str(), 1), 0);
        converter.Start();
    }
    void TearDown() override { unsetenv("TOVRIN_LOCK_DIR"); }

    std::string LockFile() const { return locks.File("LCK.." + fs::path(converter.DevicePath()).filename().string()); }
    test::CliResult BusState() { return test::RunCli({"bus-state", "--port", converter.DevicePath()}, dir.path()); }

    test::TempDir dir, locks;
    sim::VirtualConverter converter;
};

std::string ProgramName(pid_t pid) {
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
    return name;
}

std::string InUseBy(const std::string& device, pid_t pid, const std::string& program) {
    return "tovrin-cli: cannot open " + device + ": in use by process " + std::to_string(pid) + " (" + program + ").\n";
}

// Even for root, whom the terminal's exclusive mode does not stop.
TEST_F(CliLock, APortThisProcessHoldsIsRefusedNamingIt) {
    test::RecordingOwner owner;
    CSerialPort held;
    ASSERT_TRUE(held.OpenPort(&owner, converter.DevicePath(), 1, 2000000));
    EXPECT_EQ(test::ReadFileBytes(LockFile()),
              std::string(10 - std::to_string(getpid()).size(), ' ') + std::to_string(getpid()) + "\n");

    const test::CliResult refused = BusState();
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, InUseBy(converter.DevicePath(), getpid(), ProgramName(getpid())));

    held.ClosePort();
    EXPECT_FALSE(fs::exists(LockFile()));
    const test::CliResult served = BusState();
    EXPECT_EQ(served.status, 0) << served.err;
    EXPECT_EQ(served.out, QUIET_BUS);
}

TEST_F(CliLock, ASecondCliIsRefusedWhileTheFirstMonitors) {
    test::CliRun monitor({"monitor", "--port", converter.DevicePath()}, dir.path());
    ASSERT_TRUE(monitor.WaitListening());
    EXPECT_EQ(std::stol(test::ReadFileBytes(LockFile())), monitor.Pid());

    test::TempDir other;
    const test::CliResult refused = test::RunCli({"bus-state", "--port", converter.DevicePath()}, other.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, InUseBy(converter.DevicePath(), monitor.Pid(), "tovrin-cli"));

    monitor.Signal(SIGINT);
    monitor.Wait();
    EXPECT_FALSE(fs::exists(LockFile())) << "the lock file goes with the program";
}

// A lock file left by a process that is gone, or whose number now belongs to a process
// without the device, or one no program could have meant, holds nothing: it is taken
// over, and removed at the end.
TEST_F(CliLock, StaleLockFilesAreTakenOver) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const test::IdleChild unrelated;
    for (const std::string& content : {std::to_string(gone) + "\n", std::to_string(unrelated.Pid()) + "\n",
                                       std::string("garbage\n"), std::string()}) {
        SCOPED_TRACE(content);
        test::WriteFileBytes(LockFile(), content);
        const test::CliResult result = BusState();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, QUIET_BUS);
        EXPECT_FALSE(fs::exists(LockFile()));
    }
}

// A FIFO where the lock file or the settings file belongs once held the program for
// ever, Ctrl+C or not: now the lock keeps the port closed with a message, the
// settings are done without, and each run ends as asked, within the test's deadline.
TEST_F(CliLock, AFifoForTheLockFileOrTheSettingsHoldsNothingUp) {
    constexpr auto DEADLINE = std::chrono::seconds(5);
    ASSERT_EQ(mkfifo(LockFile().c_str(), 0644), 0);
    test::CliRun locked({"monitor", "--port", converter.DevicePath()}, dir.path());
    EXPECT_EQ(locked.Wait(DEADLINE), 1);
    EXPECT_EQ(locked.Err(), "tovrin-cli: cannot open " + converter.DevicePath() + ": the lock file " + LockFile() +
                                " is a FIFO, not a regular file; remove it if no program uses the device.\n");
    EXPECT_TRUE(fs::is_fifo(LockFile()));
    fs::remove(LockFile());

    ASSERT_EQ(mkfifo((dir.path() / "cfgCANA.ini").c_str(), 0644), 0);
    test::CliRun unsettled({"monitor", "--port", converter.DevicePath()}, dir.path());
    EXPECT_TRUE(unsettled.WaitListening(DEADLINE));
    unsettled.Signal(SIGINT);
    EXPECT_EQ(unsettled.Wait(DEADLINE), 0);
    EXPECT_EQ(unsettled.Err(), "tovrin-cli: cfgCANA.ini is a FIFO, not a regular file\n");
}

// Wherever a command waits, a second Ctrl+C ends it: here the record file is a FIFO
// nobody reads, so opening it waits for a reader.
TEST_F(CliLock, ASecondCtrlCEndsACommandThatWaitsElsewhere) {
    const std::string fifo = (dir.path() / "records.txt").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    test::CliRun monitor({"monitor", "--port", converter.DevicePath(), "--save", fifo}, dir.path());
    ASSERT_TRUE(monitor.WaitListening());
    ASSERT_TRUE(test::WaitUntil([&] { return monitor.Catches(SIGINT); }));  // Ctrl+C is taken over
    monitor.Signal(SIGINT);
    ASSERT_TRUE(test::WaitUntil([&] { return !monitor.Catches(SIGINT); }));  // the first one is taken
    monitor.Signal(SIGINT);
    EXPECT_EQ(monitor.Wait(std::chrono::seconds(5)), 128 + SIGINT);
}

}  // namespace
}  // namespace tovrin
