// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "sim/virtual_converter.h"
#include "support/hex.h"
#include "support/host_line.h"
#include "support/pump.h"
#include "support/slcan_client.h"
#include "support/socketcand_client.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The first `count` lines the program prints; fewer when they do not come in time.
Lines FirstLines(const test::CliRun& cli, size_t count) {
    // Re-reads and re-splits the whole output every 5 ms until it holds `count` lines or
    // test::CLI_TIMEOUT has passed. Because SplitLines keeps a last piece that has no newline yet,
    // a line still being written already counts.
    const auto deadline = std::chrono::steady_clock::now() + test::CLI_TIMEOUT;
    Lines lines = test::SplitLines(cli.Out());
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        lines = test::SplitLines(cli.Out());
    }
    // At the deadline this returns whatever was there, so each caller checks the size with
    // ASSERT_EQ before indexing.
    return lines;
}

// Each test gets its own temporary working directory for the program, and a HostLine whose device
// path is handed to the program as --port.
class BridgeCommand : public ::testing::Test {
protected:
    // The next `count` bytes written to the port, as hex text, so that a comparison with
    // ToHex(Hex(...)) prints readable bytes when it fails.
    std::string Next(size_t count) { return test::ToHex(line.Next(count)); }

    test::TempDir dir;
    test::HostLine line;  // the converter's port: what the program writes there, byte for byte
};

TEST_F(BridgeCommand, DebiansSlcandStartsTheConverterAt500k) {
    // std::system gives 0 only when the shell finds slcand; without it the test is skipped rather
    // than failed.
    if (std::system("command -v slcand >/dev/null 2>&1") != 0) GTEST_SKIP() << "slcand (can-utils) is not installed";
    // The program's first output line is the path of the terminal it offers to SLCAN clients, and
    // slcand is given that path.
    test::CliRun cli({"bridge", "slcan", "--port", line.DevicePath()}, dir.path().string());
    const Lines lines = FirstLines(cli, 1);
    ASSERT_EQ(lines.size(), 1u) << cli.Err();
    // slcand writes C, S6 and O in one go; attaching the interface then fails here for
    // want of the kernel module, which the converter never sees.
    std::system(("timeout 5 slcand -o -c -s6 -F " + lines[0] + " tovrinbr0 >/dev/null 2>&1").c_str());
    // The packet that slcand's open at S6, which selects 500 kbit/s in SLCAN, must produce on the
    // port. The next test expects the same 20 bytes after its own S6 and O.
    EXPECT_EQ(Next(20), test::ToHex(test::Hex("AA 55 12 03 02 00x14 17")));
    // SIGINT is the ordinary way to stop the bridge, and it must end with status 0.
    cli.Signal(SIGINT);
    EXPECT_EQ(cli.Wait(), 0) << cli.Err();
}

TEST_F(BridgeCommand, SlcanCommandsReachThePortByteForByteAndSentFramesArePrinted) {
    // --link makes the program create a symlink to its terminal, and --show-sent makes it print
    // each frame it sends to the port.
    test::CliRun cli({"bridge", "slcan", "--show-sent", "--link", dir.File("slcan"), "--port", line.DevicePath()},
                     dir.path().string());
    const Lines first = FirstLines(cli, 1);
    ASSERT_EQ(first.size(), 1u) << cli.Err();
    // The link must point at exactly the path printed on the first line.
    EXPECT_EQ(std::filesystem::read_symlink(dir.File("slcan")).string(), first[0]);

    test::SlcanClient client(dir.File("slcan"));
    // C and S6 put no bytes on the port before the packet sent for L, which opens in listen-only
    // mode, because the first 20 bytes seen are already that packet.
    client.Write("C\rS6\rL\r");
    EXPECT_EQ(Next(20), test::ToHex(test::Hex("AA 55 12 03 02 00x8 02 00x5 19")));  // silent
    // Reopening with O sends the non-silent packet, then the SLCAN frame t1232AABB (id 123, length
    // 2, data AA BB) goes out as one 7-byte packet.
    client.Write("C\rO\rt1232AABB\r");
    EXPECT_EQ(Next(20), test::ToHex(test::Hex("AA 55 12 03 02 00x14 17")));
    EXPECT_EQ(Next(7), "AA C2 23 01 AA BB 55");

    // The second line is the --show-sent echo of that frame, with a timestamp of six decimals and
    // the interface name tovrin0.
    const Lines lines = FirstLines(cli, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\(\d+\.\d{6}\) tovrin0 123#AABB)"))) << lines[1];
    cli.Signal(SIGINT);
    EXPECT_EQ(cli.Wait(), 0) << cli.Err();
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("slcan")));  // the link goes with the terminal
}

TEST_F(BridgeCommand, BothDoorsCarryTheConverterAndAreToldWhenItVanishes) {
    sim::VirtualConverter converter;
    converter.Start();
    // Port 0 lets the system pick a free port; the program prints the address it actually got as
    // its second line.
    test::CliRun cli({"bridge", "slcan", "socketcand", "--listen", "127.0.0.1:0", "--port", converter.DevicePath()},
                     dir.path().string());
    const Lines lines = FirstLines(cli, 2);
    ASSERT_EQ(lines.size(), 2u) << cli.Err();
    ASSERT_TRUE(lines[1].starts_with("127.0.0.1:")) << lines[1];

    test::SlcanClient slcan(lines[0]);
    slcan.Write("C\rS6\rO\r");
    test::SocketcandClient socketcand(static_cast<uint16_t>(std::stoul(lines[1].substr(10))));
    // The socketcand handshake goes step by step: greeting, open, rawmode, and each answer is read
    // before the next request is sent.
    ASSERT_TRUE(test::WaitUntil([&] { return socketcand.Readable(); }));
    ASSERT_EQ(socketcand.ReadOnce(), "< hi >");
    socketcand.Send("< open can0 >");
    ASSERT_TRUE(test::WaitUntil([&] { return socketcand.Readable(); }));
    ASSERT_EQ(socketcand.ReadOnce(), "< ok >");
    socketcand.Send("< rawmode >");
    ASSERT_TRUE(test::WaitUntil([&] { return socketcand.Readable(); }));
    ASSERT_EQ(socketcand.ReadOnce(), "< ok >");
    const auto settled = test::RawModeSettledAt();
    // No traffic is generated until the moment test::RawModeSettledAt returned has passed.
    ASSERT_TRUE(test::WaitUntil([&] { return std::chrono::steady_clock::now() >= settled; }));

    // The converter started by the SLCAN client passes a frame to both.
    sim::TrafficPlan plan;
    plan.count = 1;
    plan.fixedData = {0xAA, 0xBB};
    plan.data = sim::DataPattern::Fixed;
    plan.length = 2;
    converter.Generate(plan);
    std::string slcanText, socketcandText;
    // Both clients are read into accumulators until the SLCAN text holds the frame and socketcand
    // has delivered exactly one element.
    EXPECT_TRUE(test::WaitUntil([&] {
        slcanText += slcan.ReadAvailable();
        socketcandText += socketcand.ReadAvailable();
        return slcanText.find("t1232AABB\r") != std::string::npos && test::Elements(socketcandText).size() == 1;
    })) << slcanText
        << socketcandText;
    // The three carriage returns are the SLCAN replies to C, S6 and O, which come ahead of the
    // frame.
    EXPECT_EQ(slcanText, "\r\r\rt1232AABB\r");
    EXPECT_TRUE(std::regex_match(socketcandText, std::regex(R"(< frame 123 \d+\.\d{6} AABB >)"))) << socketcandText;

    // Once the converter disappears, the program must exit with status 1 of its own accord.
    converter.Vanish();
    EXPECT_EQ(cli.Wait(), 1);
    // The socketcand client must receive a last error element and then see its connection closed;
    // the SLCAN client sees a hang-up.
    EXPECT_TRUE(test::WaitUntil([&] {
        socketcandText += socketcand.ReadAvailable();
        return socketcand.Closed();
    }));
    EXPECT_TRUE(socketcandText.ends_with("< error the converter is gone >")) << socketcandText;
    EXPECT_TRUE(slcan.HungUp());
    // Only one standard-error line may name the device, so the loss is reported once and not once
    // per door.
    size_t reports = 0;
    for (const std::string& error : test::SplitLines(cli.Err()))
        reports += error.find(converter.DevicePath()) != std::string::npos;
    EXPECT_EQ(reports, 1u) << cli.Err();
}

// The converter's port takes no byte (its output held) while one client sends a flood:
// the other client is answered meanwhile, the user hears what is happening, and once
// the port goes again every frame reaches it in order and both clients are still there.
TEST_F(BridgeCommand, AConverterThatTakesNothingHoldsUpOnlyTheClientThatSends) {
    // PrepareHold is called before the program starts, but Hold only after it has printed its
    // address. Start-up therefore runs while the port still takes bytes.
    line.PrepareHold();
    test::CliRun cli({"bridge", "socketcand", "--listen", "127.0.0.1:0", "--port", line.DevicePath()},
                     dir.path().string());
    const Lines lines = FirstLines(cli, 1);
    ASSERT_EQ(lines.size(), 1u) << cli.Err();
    line.Hold();
    const auto port = static_cast<uint16_t>(std::stoul(lines[0].substr(10)));
    test::SocketcandClient sender(port), asker(port);
    std::string answers;
    // Reads until at least one whole element has come or WaitUntil gives up, and keeps everything
    // in `answers` for failure messages. It is true only when exactly the expected element
    // arrived, so two elements read together also fail.
    const auto answered = [&](test::SocketcandClient& client, const std::string& element) {
        std::string got;
        test::WaitUntil([&] {
            got += client.ReadAvailable();
            return !test::Elements(got).empty();
        });
        answers += got;
        return got == element;
    };
    // Both clients go through the same handshake, one after the other.
    for (test::SocketcandClient* client : {&sender, &asker}) {
        ASSERT_TRUE(answered(*client, "< hi >"));
        client->Send("< open can0 >");
        ASSERT_TRUE(answered(*client, "< ok >"));
        client->Send("< rawmode >");
        ASSERT_TRUE(answered(*client, "< ok >"));
    }

    constexpr int FRAMES = 3000;  // more than the port's transmit queue holds
    // The whole flood goes out in a single send from one client.
    sender.Send(test::NumberedSends(FRAMES));
    // The stall is only reported on standard error after a second in which the port took nothing.
    ASSERT_TRUE(test::WaitUntil([&] {
        return cli.Err().find("the converter has taken nothing for 1 s") != std::string::npos;
    })) << cli.Err();
    // The other client's echo must still be answered while the sender's frames are stuck, so that
    // only the sender is held up.
    asker.Send("< echo >");
    EXPECT_TRUE(answered(asker, "< echo >")) << answers;

    line.Resume();
    // After Resume, each of the 3000 frames must reach the port as a 7-byte packet in the order
    // sent; frame k must equal NumberedSendPacket(k).
    for (int k = 0; k < FRAMES; ++k) ASSERT_EQ(Next(7), test::NumberedSendPacket(k));
    EXPECT_TRUE(
        test::WaitUntil([&] { return cli.Err().find("the converter takes frames again") != std::string::npos; }));
    asker.Send("< echo >");
    EXPECT_TRUE(answered(asker, "< echo >")) << answers;

    cli.Signal(SIGINT);
    EXPECT_EQ(cli.Wait(), 0) << cli.Err();
    // The sender, still connected, must be told by an error element that the bridge stopped.
    EXPECT_TRUE(answered(sender, "< error the bridge was stopped >"));
}

// Every address but the machine's own loopback opens the bus to whoever reaches it.
TEST_F(BridgeCommand, ListeningBeyondLoopbackIsToldOnStandardError) {
    for (const bool open : {true, false}) {
        const std::string address = open ? "0.0.0.0" : "127.0.0.2";
        test::CliRun cli({"bridge", "socketcand", "--listen", address + ":0", "--port", line.DevicePath()},
                         dir.path().string());
        const Lines lines = FirstLines(cli, 1);
        ASSERT_EQ(lines.size(), 1u) << cli.Err();
        cli.Signal(SIGINT);
        EXPECT_EQ(cli.Wait(), 0);
        // The warning names the printed address, including the port the system chose.
        const std::string warning = "tovrin-cli: socketcand on " + lines[0] +
                                    " is open to the network without authentication: whoever reaches it can "
                                    "read and write the bus\n";
        EXPECT_EQ(cli.Err(), open ? warning : "") << address;
    }
}

TEST_F(BridgeCommand, RefusesWhatItCannotDo) {
    // Each case is a usage error: no front end, an unknown one, one named twice, an option of the
    // other front end, a listen address with no port, an out-of-range port, a three-part address,
    // or a bus name with a space or '>'.
    const std::vector<std::vector<std::string>> cases = {
        {"bridge"},
        {"bridge", "can"},
        {"bridge", "slcan", "slcan"},
        {"bridge", "slcan", "socketcand", "slcan"},
        {"bridge", "slcan", "--listen", "127.0.0.1:29536"},
        {"bridge", "socketcand", "--link", "/tmp/x"},
        {"bridge", "socketcand", "--listen", "localhost"},
        {"bridge", "socketcand", "--listen", "127.0.0.1:65536"},
        {"bridge", "socketcand", "--listen", "1.2.3:80"},
        {"bridge", "socketcand", "--bus", "two words"},
        {"bridge", "socketcand", "--bus", "a>"},
    };
    for (std::vector<std::string> words : cases) {
        // --port is added to every case, so no refusal can come from a missing port.
        words.insert(words.end(), {"--port", line.DevicePath()});
        const test::CliResult result = test::RunCli(words, dir.path().string());
        // Status 2 is required, and the first two words identify the failing case in the message.
        EXPECT_EQ(result.status, 2) << words[1] << " " << (words.size() > 2 ? words[2] : "") << ": " << result.err;
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace tovrin
