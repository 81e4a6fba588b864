// SPDX-License-Identifier: GPL-3.0-or-later
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/control_ids.h"
#include "sim/virtual_converter.h"
#include "support/dialog_fixture.h"
#include "support/pump.h"
#include "support/slcan_client.h"
#include "support/socketcand_client.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;

// Each test starts with a simulated converter whose device is open in the window and with sharing
// already running, so clients can connect at once.
class ConverterShare : public test::DialogTest {
protected:
    // The converter is started before the window so its device path exists when it is typed; the
    // port must be open before sharing starts, since a start with no open port stays inactive.
    void SetUp() override {
        converter.Start();
        Start();
        dlg->Type(id::PORT, converter.DevicePath());
        dlg->Click(id::OPEN);
        ASSERT_TRUE(dlg->port().IsOpen());
        dlg->share().Start(0);
        ASSERT_TRUE(dlg->share().Status().active);
    }

    uint16_t TcpPort() const {
        const std::string address = dlg->share().Status().tcpAddress;
        EXPECT_TRUE(address.starts_with("127.0.0.1:")) << address;
        return static_cast<uint16_t>(std::stoi(address.substr(address.find(':') + 1)));
    }

    // Plays the window: the port's bytes and the share's ticks, until `done` holds.
    bool ServeUntil(const std::function<bool()>& done) {
        // The deadline is fixed once, so PUMP_TIMEOUT bounds the whole wait rather than each
        // round; on timeout the result is false without another call to done.
        const auto end = std::chrono::steady_clock::now() + test::PUMP_TIMEOUT;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Each round serves the port for up to 2 ms, then fires the share's timer by hand so
            // the share's periodic work runs in step with the port traffic.
            test::PumpOnce(dlg->port(), 2ms);
            dlg->OnTimer(SHARE_TIMER);
        }
        return true;
    }

    // Keeps serving until the moment RawModeSettledAt gives; the ServeUntil result is dropped, so
    // running out of time here does not fail a test by itself.
    void AwaitRawModeSettled() {
        const auto settled = test::RawModeSettledAt();
        ServeUntil([&] { return std::chrono::steady_clock::now() >= settled; });
    }

    // What the client has been sent until `text` is among it.
    template <class Client>
    std::string ReadUntil(Client& client, const std::string& text) {
        // Text is gathered across rounds, and on timeout whatever arrived is returned, so callers
        // that compare it with the expected text see the failure.
        std::string got;
        ServeUntil([&] {
            got += client.ReadAvailable();
            return got.find(text) != std::string::npos;
        });
        return got;
    }

    void Handshake(test::SocketcandClient& client) {
        // The socketcand greeting is "< hi >"; opening can0 and switching to rawmode are each
        // answered with "< ok >", and EXPECT_EQ also demands that nothing else came before the
        // answer.
        EXPECT_EQ(ReadUntil(client, "< hi >"), "< hi >");
        client.Send("< open can0 >");
        EXPECT_EQ(ReadUntil(client, "< ok >"), "< ok >");
        client.Send("< rawmode >");
        EXPECT_EQ(ReadUntil(client, "< ok >"), "< ok >");
    }

    // True once the converter's record of frames from the host holds one with this identifier; the
    // state is read afresh each round.
    bool ConverterSent(uint32_t id) {
        return ServeUntil([&] {
            const auto frames = converter.State().hostFrames;
            return std::any_of(frames.begin(), frames.end(), [&](const sim::HostFrame& f) { return f.frame.id == id; });
        });
    }

    // Both cells must match exactly, so identifiers are given as the list writes them, eight hex
    // digits such as "00000321".
    int RowsOf(const std::string& direction, const std::string& frameId) const {
        int rows = 0;
        for (int p = 0; p < dlg->trafficList().size(); ++p) {
            const TrafficRecord& row = dlg->trafficList().row(p);
            // The comparison adds 1 for a matching row and 0 otherwise.
            rows += row[TrafficColumn::Direction] == direction && row[TrafficColumn::FrameId] == frameId;
        }
        return rows;
    }

    void ConverterSends(uint32_t id, uint64_t count) {
        sim::TrafficPlan plan;
        plan.count = count;
        plan.firstId = id;
        plan.length = 2;
        plan.raw = true;
        converter.Generate(plan);
    }

    // The fixture owns the simulated converter for the whole test.
    sim::VirtualConverter converter;
};

TEST_F(ConverterShare, ClientsOfBothDoorsTradeFramesWithTheConverterWhileTheWindowShowsThem) {
    test::SocketcandClient tcp(TcpPort());
    Handshake(tcp);
    test::SlcanClient slcan(dlg->share().Status().ptyPath);
    // In SLCAN, S6 picks a bit rate and O opens the channel; the converter's start is awaited
    // below as proof that the request reached it.
    slcan.Write("S6\rO\r");
    ASSERT_TRUE(ServeUntil([&] { return converter.State().start.has_value(); }));
    ASSERT_TRUE(ServeUntil([&] { return dlg->share().Status().clients == 2; }));
    AwaitRawModeSettled();

    ConverterSends(0x321, 3);
    // SLCAN writes a standard frame as 't', three hex identifier digits and the length digit, so
    // "t3212" is identifier 321 with 2 bytes.
    EXPECT_NE(ReadUntil(slcan, "t3212"), "");
    const std::string elements = ReadUntil(tcp, "< frame 321 ");
    EXPECT_NE(elements.find("< frame 321 "), std::string::npos) << elements;
    ASSERT_TRUE(ServeUntil([&] { return RowsOf("Receive", "00000321") == 3; }));

    // socketcand sends identifier 123 with 2 bytes AA BB; the SLCAN line is an extended frame:
    // 'T', eight identifier digits 1ABCDEF0, length 1, byte CC.
    tcp.Send("< send 123 2 AA BB >");
    slcan.Write("T1ABCDEF01CC\r");
    EXPECT_TRUE(ConverterSent(0x123));
    EXPECT_TRUE(ConverterSent(0x1ABCDEF0));
    // Upper case, as every Send row shows its identifier.
    ASSERT_TRUE(ServeUntil([&] { return RowsOf("Send", "00000123") == 1 && RowsOf("Send", "1ABCDEF0") == 1; }));
}

TEST_F(ConverterShare, APausedListStillPassesFramesToTheClients) {
    test::SocketcandClient tcp(TcpPort());
    Handshake(tcp);
    AwaitRawModeSettled();
    // The pause is clicked only after raw mode has settled, and the row count is taken after it,
    // so any growth would come from frames listed while paused.
    dlg->Click(id::PAUSE);
    const int rowsBefore = dlg->trafficList().size();
    ConverterSends(0x321, 2);
    const std::string elements = ReadUntil(tcp, "< frame 321 ");
    EXPECT_NE(elements.find("< frame 321 "), std::string::npos);
    EXPECT_EQ(dlg->trafficList().size(), rowsBefore);
}

TEST_F(ConverterShare, AVanishedConverterIsToldToEveryClientAndOnceToTheUser) {
    test::SocketcandClient tcp(TcpPort());
    Handshake(tcp);
    test::SlcanClient slcan(dlg->share().Status().ptyPath);
    slcan.Write("V\r");  // a client counts once it has spoken
    ASSERT_TRUE(ServeUntil([&] { return dlg->share().Status().clients == 2; }));

    converter.Vanish();
    // PumpUntil serves only the port, so the box is the port's own report, not something the
    // share's tick produced.
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return !platform.boxes.empty(); }));
    // socketcand clients get the reason as an error element and are then disconnected, while the
    // SLCAN client sees its terminal hang up.
    EXPECT_EQ(ReadUntil(tcp, "< error"), "< error the converter is gone >");
    EXPECT_TRUE(tcp.Closed());
    EXPECT_TRUE(test::WaitUntil([&] { return slcan.HungUp(); }));
    const ShareStatus status = dlg->share().Status();
    EXPECT_FALSE(status.active);
    EXPECT_EQ(status.clients, 0u);
    EXPECT_FALSE(platform.TimerRunning(SHARE_TIMER));
    // Over 100 ms of further pumping the count stays at one box, so the share adds no second
    // report of the same loss.
    EXPECT_TRUE(test::HoldsThroughout(dlg->port(), 100ms, [&] { return platform.boxes.size() == 1; }));

    dlg->share().Start(0);  // nothing to share now
    EXPECT_FALSE(dlg->share().Status().active);
}

// socketcand clients hear why they are let go; the SLCAN client sees the terminal hang up.
TEST_F(ConverterShare, StopAndClosingThePortLetTheClientsGo) {
    test::SocketcandClient tcp(TcpPort());
    Handshake(tcp);
    // Stopping on purpose gives its own reason to the client.
    dlg->share().Stop();
    EXPECT_EQ(ReadUntil(tcp, "< error"), "< error sharing was stopped >");
    EXPECT_TRUE(test::WaitUntil([&] { return tcp.Closed(); }));
    EXPECT_FALSE(dlg->share().Status().active);

    // Sharing can start again after a stop, and the new client uses whichever port the share now
    // shows.
    dlg->share().Start(0);
    test::SocketcandClient again(TcpPort());
    Handshake(again);
    test::SlcanClient slcan(dlg->share().Status().ptyPath);
    // Closing the port ends sharing with a different reason text and shows the user no box.
    dlg->Click(id::CLOSE);
    EXPECT_EQ(ReadUntil(again, "< error"), "< error the converter's port was closed >");
    EXPECT_TRUE(test::WaitUntil([&] { return again.Closed(); }));
    EXPECT_TRUE(test::WaitUntil([&] { return slcan.HungUp(); }));
    EXPECT_FALSE(dlg->share().Status().active);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(ConverterShare, AServerPortAnotherProgramHasGivesWayToAFreeOne) {
    // Another socket holds a loopback port: binding to port 0 lets the system choose one, and
    // getsockname reads back which one it chose.
    const int other = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(other, 1), 0);
    socklen_t length = sizeof address;
    getsockname(other, reinterpret_cast<sockaddr*>(&address), &length);
    const uint16_t taken = ntohs(address.sin_port);

    // SetUp already started sharing, so it is stopped before being started on the taken port.
    dlg->share().Stop();
    dlg->share().Start(taken);
    EXPECT_TRUE(dlg->share().Status().active);
    // The share falls back to another port without telling the user.
    EXPECT_NE(TcpPort(), taken);
    EXPECT_TRUE(platform.boxes.empty());
    // The socket is closed only after the checks, so the port stays taken the whole time.
    close(other);
}

}  // namespace
}  // namespace tovrin
