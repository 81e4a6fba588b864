// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "app/control_ids.h"
#include "link/port_name.h"
#include "sim/pseudo_terminal.h"
#include "sim/virtual_converter.h"
#include "support/dialog_fixture.h"
#include "support/pump.h"

// After the window's headers: it defines names (BS1 …) that are macros here.
#include <poll.h>
#include <termios.h>

namespace tovrin {
namespace {

using test::DialogTest;

// Fixture that adds one check of the controls' closed state on top of DialogTest.
class PortHandling : public DialogTest {
protected:
    // The Open button must be enabled and each listed control disabled. The control number is
    // streamed into each failure so it names the one that broke. The first six are the controls
    // the open test expects enabled; the last three are only checked here.
    void ExpectClosedState() {
        EXPECT_TRUE(C(id::OPEN).enabled);
        for (int off : {1014, 1023, 1049, 1073, 1069, 1018, 1031, 1036, 1044}) EXPECT_FALSE(C(off).enabled) << off;
    }
};

TEST_F(PortHandling, OpenAndCloseTheVirtualConverterRepeatedly) {
    Start();
    for (int round = 0; round < 20; ++round) {
        // The last entry of the port list is the virtual converter, which is why the settings
        // later hold VIRTUAL_PORT_NAME.
        dlg->Choose(id::PORT, static_cast<int>(C(id::PORT).items.size()) - 1);
        dlg->Click(id::OPEN);
        // ASSERT ends the loop at the first round that fails to open, and the round number is in
        // the message.
        ASSERT_TRUE(dlg->port().IsOpen()) << "round " << round;
        EXPECT_FALSE(C(id::OPEN).enabled);
        for (int on : {1014, 1023, 1049, 1073, 1069, 1018}) EXPECT_TRUE(C(on).enabled) << on;
        dlg->Click(id::CLOSE);
        EXPECT_FALSE(dlg->port().IsOpen());
        ExpectClosedState();
    }
    // After twenty rounds the settings hold the virtual port and a rate of 2000000, although this
    // test never typed a rate.
    EXPECT_NE(Settings().find(std::string("COM=") + VIRTUAL_PORT_NAME), std::string::npos) << Settings();
    EXPECT_NE(Settings().find("COM Baud rate=2000000"), std::string::npos);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(PortHandling, TypedDevicePathOpensAtTheTypedRate) {
    // The converter is started before the window so that its device path already exists when it is
    // typed into the port box.
    sim::VirtualConverter converter;
    converter.Start();
    Start();
    dlg->controls().SetText(id::PORT, converter.DevicePath());
    dlg->controls().SetText(id::COM_BAUD, "1228800");
    dlg->Click(id::OPEN);
    ASSERT_TRUE(dlg->port().IsOpen());
    // The typed rate text reaches the converter's line unchanged: "1228800" becomes a line speed
    // of 1228800.
    EXPECT_EQ(converter.HostLineSpeed(), 1228800u);
    EXPECT_NE(Settings().find("COM=" + converter.DevicePath()), std::string::npos);
    EXPECT_NE(Settings().find("COM Baud rate=1228800"), std::string::npos);
}

TEST_F(PortHandling, MissingDeviceIsReportedAndEmptiesThePortList) {
    // The platform reports exactly one system port, with an empty description.
    platform.ports = std::vector<PortInfo>{{"/dev/ttyUSB0", ""}};
    Start();
    dlg->controls().SetText(id::PORT, "/dev/tovrin-no-such-port");
    dlg->Click(id::OPEN);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "该端口不存在");
    EXPECT_EQ(platform.boxes[0].caption, "Tovrin V7.10A");
    // After the failed open, the list is emptied and the text cleared, so a second Open has
    // nothing to retry.
    EXPECT_TRUE(C(id::PORT).items.empty());
    EXPECT_EQ(C(id::PORT).text, "");
    ExpectClosedState();

    // Refresh rebuilds the list from the platform's one port plus the virtual converter, giving 2
    // items.
    dlg->Click(id::REFRESH);
    EXPECT_EQ(C(id::PORT).items.size(), 2u) << "the system's port and the virtual converter";
    EXPECT_EQ(C(id::PORT).selection, 0) << "the empty box takes the first port, which Open then opens";
    EXPECT_EQ(C(id::PORT).text, "/dev/ttyUSB0");
}

// The typed text is none of the listed items, so Refresh keeps it with no selection (-1) instead
// of replacing it.
TEST_F(PortHandling, RefreshKeepsATypedPortThatIsNotListed) {
    Start();
    dlg->controls().SetText(id::PORT, "/dev/pts/42");
    dlg->Click(id::REFRESH);
    EXPECT_EQ(C(id::PORT).selection, -1);
    EXPECT_EQ(C(id::PORT).text, "/dev/pts/42");
}

// The number an error box of the open port shows, once one has come.
unsigned BoxPortNumber(const test::ShownBox& box) {
    // The box must end with a line of the form "Port: N" followed by a newline. A box without that
    // line gives 0, so 0 means that no number was shown.
    std::smatch found;
    if (!std::regex_search(box.text, found, std::regex("\nPort: (\\d+)\n$"))) return 0;
    return static_cast<unsigned>(std::stoul(found[1]));
}

// A terminal as the system hands it out: line editing, echo, flow control, CR to LF.
void MakeLikeFresh(const sim::PseudoTerminal& line) {
    // The master end reads and writes the slave's settings, so the line can be put in this state
    // before the window opens the slave.
    termios tio{};
    ASSERT_EQ(tcgetattr(line.MasterFd(), &tio), 0);  // a master reads and sets its slave's settings
    tio.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    tio.c_iflag |= ICRNL | IXON | BRKINT;
    tio.c_oflag |= OPOST | ONLCR;
    // 38400 is the speed that the later box must name, because neither an empty nor a lettered
    // rate text sets a speed of its own.
    cfsetspeed(&tio, B38400);
    ASSERT_EQ(tcsetattr(line.MasterFd(), TCSANOW, &tio), 0);
}

// The parameter is the rate text that is typed before Open.
class RateRefused : public PortHandling, public ::testing::WithParamInterface<const char*> {};

// The device must not be left as the system opened it (line editing, echo, flow
// control): whatever the rate text, the line is raw and the box names its rate.
TEST_P(RateRefused, LineIsRawAndTheBoxNamesTheRate) {
    // The window opens the slave path, and the master end plays the converter.
    sim::PseudoTerminal line;
    MakeLikeFresh(line);
    Start();
    dlg->Type(id::PORT, line.SlavePath());
    dlg->Type(id::COM_BAUD, GetParam());
    dlg->Click(id::OPEN);
    // The port still opens when the rate text is refused.
    ASSERT_TRUE(dlg->port().IsOpen());

    termios tio{};
    ASSERT_EQ(tcgetattr(line.MasterFd(), &tio), 0);
    // Raw mode is checked field by field: no canonical input, echo or signal keys; no input
    // translation or software flow control; no output processing; 8 data bits with no parity, one
    // stop bit and no hardware flow control.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));

    const uint8_t sent[] = {0x11, 0x13, 0x0D, 0xAA, 0x03};  // flow control, CR, no LF
    ASSERT_EQ(write(line.MasterFd(), sent, sizeof sent), static_cast<ssize_t>(sizeof sent));
    // The window reacts to these bytes with an error box, so waiting for the box means the bytes
    // have been read.
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return !platform.boxes.empty(); }));
    // Any echo is made as the line takes the bytes, before the window can read them.
    EXPECT_TRUE(test::HoldsThroughout(dlg->port(), std::chrono::milliseconds(20), [&] {
        // A poll with a zero timeout returns 0 while the master has nothing to read.
        // HoldsThroughout keeps pumping the port for 20 ms and requires that this stays true the
        // whole time.
        pollfd master{line.MasterFd(), POLLIN, 0};
        return poll(&master, 1, 0) == 0;
    }));
    uint8_t echoed[16];
    EXPECT_EQ(read(line.MasterFd(), echoed, sizeof echoed), -1) << "nothing comes back to the converter";

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_NE(platform.boxes[0].text.find("38400 baud"), std::string::npos) << platform.boxes[0].text;
    // A nonzero result means the box ended with a port number line.
    EXPECT_NE(BoxPortNumber(platform.boxes[0]), 0u) << platform.boxes[0].text;
}

// The instances are named from the parameter: an empty string gives "Empty", and any first
// character gives "Letters".
INSTANTIATE_TEST_SUITE_P(EmptyOrText, RateRefused, ::testing::Values("", "abc"),
                         [](const auto& info) { return std::string(*info.param ? "Letters" : "Empty"); });

// Distinct devices carry distinct numbers, and the same device the same one each time.
TEST_F(PortHandling, EachDevicePathHasANumberOfItsOwn) {
    // Two pseudo terminals give two distinct slave paths.
    sim::PseudoTerminal first, second;
    Start();
    // The boxes are cleared first so that boxes[0] belongs to this opening. The path is opened
    // with an empty rate, pumped until a box comes and then closed. The result of PumpUntil is
    // ignored, so a box that never comes shows up as 0 and fails the checks below.
    auto numberShownFor = [&](const sim::PseudoTerminal& line) {
        platform.boxes.clear();
        dlg->Type(id::PORT, line.SlavePath());
        dlg->Type(id::COM_BAUD, "");
        dlg->Click(id::OPEN);
        test::PumpUntil(dlg->port(), [&] { return !platform.boxes.empty(); });
        dlg->Click(id::CLOSE);
        return platform.boxes.empty() ? 0u : BoxPortNumber(platform.boxes[0]);
    };
    const unsigned a = numberShownFor(first), b = numberShownFor(second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b) << first.SlavePath() << " and " << second.SlavePath();
    // The shown number is the one PortNumberOfDevice derives from the path, not one handed out in
    // the order of opening.
    EXPECT_EQ(a, PortNumberOfDevice(first.SlavePath()));
    EXPECT_EQ(numberShownFor(first), a);
}

// Names that are not COM1..COM99 never open a device: the box says what a name must be.
TEST_F(PortHandling, NamesOutsideCom1ToCom99AreRefusedWithAMessage) {
    // Each name misses COM1..COM99 in a different way: zero, a double zero in lower case, a
    // letter, a trailing letter, a space, or three digits. The window is restarted for each name.
    for (const char* name : {"COM0", "com00", "COMx", "COM1x", "COM 1", "COM100"}) {
        SCOPED_TRACE(name);
        platform.boxes.clear();
        Start();
        dlg->Type(id::PORT, name);
        dlg->Click(id::OPEN);
        EXPECT_FALSE(dlg->port().IsOpen());
        ASSERT_EQ(platform.boxes.size(), 1u);
        // rfind at position 0 is a prefix test: the text must begin with the not-found message and
        // a blank line, and the explanation follows.
        EXPECT_EQ(platform.boxes[0].text.rfind("该端口不存在\n\n", 0), 0u) << platform.boxes[0].text;
        EXPECT_NE(platform.boxes[0].text.find("COM1 to COM99"), std::string::npos) << platform.boxes[0].text;
        ExpectClosedState();
    }
}

// "CO" is too short to be tried, so nothing opens and no box is shown.
TEST_F(PortHandling, ShortPortTextDoesNothing) {
    Start();
    dlg->controls().SetText(id::PORT, "CO");
    dlg->Click(id::OPEN);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_FALSE(dlg->port().IsOpen());
}

TEST_F(PortHandling, CloseWithoutAnOpenPortOnlyStopsTheSendTimer) {
    Start();
    platform.timers[SEND_TIMER] = 10;
    // This change count is taken first, so the test can show that closing touched no control.
    const uint64_t before = dlg->controls().ChangeCount();
    // The handler is called directly because the Close button is disabled while no port is open.
    dlg->OnClosePort();
    EXPECT_FALSE(platform.TimerRunning(SEND_TIMER));
    EXPECT_TRUE(C(id::OPEN).enabled);
    EXPECT_FALSE(C(id::CLOSE).enabled);
    EXPECT_EQ(dlg->controls().ChangeCount(), before) << "no control changed";
}

}  // namespace
}  // namespace tovrin
