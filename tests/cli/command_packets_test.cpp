// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "sim/pseudo_terminal.h"
#include "sim/virtual_converter.h"
#include "support/case_name.h"
#include "support/hex.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using namespace std::chrono_literals;

// One run of tovrin-cli: the words before the options the test adds, an optional saved settings
// file, and the exact bytes the port must have received by the program's end.
struct PacketCase {
    const char* name;
    std::vector<std::string> words;
    std::string ini;       // cfgCANA.ini in the working directory, if any
    std::string expected;  // every byte written to the port, in order
};

// The fixture keeps no state of its own; the three suites below give it cases, and test::CaseName
// puts each case's name into its test name.
class CommandPackets : public ::testing::TestWithParam<PacketCase> {};

TEST_P(CommandPackets, WritesExactlyThesePackets) {
    const PacketCase& c = GetParam();
    test::TempDir dir;
    sim::PseudoTerminal pty;
    // An empty ini writes no file at all, so such a case starts from what the program assumes when
    // nothing is saved.
    if (!c.ini.empty()) test::WriteFileBytes(dir.File("cfgCANA.ini"), c.ini);
    std::vector<std::string> words = c.words;
    // --no-check keeps the program from waiting for a bus-state answer that a bare pseudo-terminal
    // never gives, so every byte at the far end is the command's own.
    words.insert(words.end(), {"--no-check", "--port", pty.SlavePath()});
    // RunCli returns only once the program has ended, so everything it wrote is already waiting at
    // the terminal's far end when it is read.
    const test::CliResult result = test::RunCli(words, dir.path());
    // An assertion rather than an expectation: a failed run shows its error text and skips the
    // byte comparison, which would only repeat the failure.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // Both sides are turned into hex text, so a mismatch prints as readable bytes.
    EXPECT_EQ(test::ToHex(test::ReadAvailable(pty)), test::ToHex(test::Hex(c.expected)));
}

// Settings as the window stores them, shared by SavedCustom and by SavedModeWithChosenRate, which
// adds --bitrate on the command line over the same file.
constexpr char SAVED_CUSTOM[] =
    "[CAN]\nAUTO SET CAN BSP=1\nCAN Baud rate=400kbps\nBP1=7\nBP2=5\nPre F=3\nTYPE=Standard frame\n"
    "MODE=Loop back mode\nFilter ID=00000123\n";

// Start cases: command-line options, a saved file or both, each leading to one start packet.
INSTANTIATE_TEST_SUITE_P(
    Start, CommandPackets,
    ::testing::Values(
        // Nothing saved: the window's defaults, 250kbps, extended, normal.
        PacketCase{"Defaults", {"start"}, "", "AA 55 12 05 02 00x14 19"},
        PacketCase{"Custom", {"start", "--custom", "6:5:12"}, "", "AA 55 13 01 02 00x8 00 05 04 0C 00 00 2B"},
        PacketCase{
            "Options",
            {"start", "--bitrate", "1mbps", "--type", "std", "--mode", "silent", "--filter", "12345678", "--once"},
            "",
            "AA 55 12 01 01 78 56 34 12 00 00 00 00 02 01 00 00 00 00 2B"},
        // --once turns the 0x13 flag off: it says "retransmission on".
        PacketCase{"OnceCustom",
                   {"start", "--custom", "16:8:1024", "--once", "--mode", "loopback-silent", "--mask", "1FFFFFFF"},
                   "",
                   "AA 55 13 00 02 00 00 00 00 FF FF FF 1F 00 0F 07 00 04 03 4E"},
        PacketCase{
            "SavedCustom", {"start"}, SAVED_CUSTOM, "AA 55 13 01 01 23 01 00 00 00 00 00 00 00 07 05 03 00 01 49"},
        PacketCase{"SavedModeWithChosenRate",
                   {"start", "--bitrate", "500kbps"},
                   SAVED_CUSTOM,
                   "AA 55 12 03 01 23 01 00 00 00 00 00 00 01 00 00 00 00 00 3B"},
        PacketCase{"SavedRate", {"start"}, "[CAN]\nCAN Baud rate=125kbps\n", "AA 55 12 07 02 00x14 1B"},
        // Choices the Chinese window stored count as well.
        PacketCase{
            "SavedInChinese", {"start"}, "[CAN]\nTYPE=标准帧\nMODE=静默模式\n", "AA 55 12 05 01 00x8 02 00x5 1A"}),
    test::CaseName());

// Send cases: the Repeated case shows that frames go out in the order given and that --repeat
// repeats the whole list, 123#11 then 7FF# twice over.
INSTANTIATE_TEST_SUITE_P(
    Send, CommandPackets,
    ::testing::Values(PacketCase{"Data", {"send", "123#1122"}, "", "AA C2 23 01 11 22 55"},
                      PacketCase{"Remote", {"send", "18FF0001#R"}, "", "AA F0 01 00 FF 18 55"},
                      PacketCase{"RemoteWithLength", {"send", "123#R3"}, "", "AA D3 23 01 00 00 00 55"},
                      PacketCase{"DottedData", {"send", "7ff#11.22.33"}, "", "AA C3 FF 07 11 22 33 55"},
                      PacketCase{"Repeated",
                                 {"send", "123#11", "7FF#", "--repeat", "2"},
                                 "",
                                 "AA C1 23 01 11 55 AA C0 FF 07 55 AA C1 23 01 11 55 AA C0 FF 07 55"},
                      PacketCase{"Every",
                                 {"send", "00000ABC#0102030405060708", "--every", "5", "--repeat", "3"},
                                 "",
                                 "AA E8 BC 0A 00 00 01 02 03 04 05 06 07 08 55 AA E8 BC 0A 00 00 01 02 03 04 05 06 "
                                 "07 08 55 AA E8 BC 0A 00 00 01 02 03 04 05 06 07 08 55"}),
    test::CaseName());

// Cases for the commands that each write a single packet; the transparent cases show that the
// frame type can come from the saved file as well as from --type.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandPackets,
    ::testing::Values(
        PacketCase{"ReceiveIdsTwo", {"receive-ids", "12345678", "123"}, "", "AA 55 10 02 78 56 34 12 23 01 00 00 4A"},
        PacketCase{"ReceiveIdsNone", {"receive-ids"}, "", "AA 55 10 00 10"},
        PacketCase{"SetBaud115200", {"set-baud", "115200"}, "", "AA 55 06 02 00x15 08"},
        PacketCase{"SetBaud9600", {"set-baud", "9600"}, "", "AA 55 06 05 00x15 0B"},
        PacketCase{"TransparentStandard",
                   {"transparent", "123", "456", "--type", "std"},
                   "",
                   "AA 55 07 00 01 56 04 00 00 23 01 00 00 00x6 86"},
        PacketCase{"TransparentSavedExtended",
                   {"transparent", "123", "456"},
                   "[CAN]\nTYPE=Extended Frame\n",
                   "AA 55 07 00 02 56 04 00 00 23 01 00 00 00x6 87"},
        PacketCase{"TransparentCancel", {"transparent", "--cancel"}, "", "AA 55 07 AA 02 00x14 B3"}),
    test::CaseName());

// Two frames repeated 4000 times gives 8000 frames at the converter.
TEST(CliSend, ManyFramesAllArriveInOrder) {
    // More than the transmit queue holds at once: the command must wait for room.
    test::TempDir dir;
    // The virtual converter answers the bus-state query, so this run keeps the check that the
    // packet cases turn off.
    sim::VirtualConverter converter;
    converter.Start();
    const test::CliResult result = test::RunCli(
        {"send", "123#1122334455667788", "18FF0001#R", "--repeat", "4000", "--port", converter.DevicePath()},
        dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<sim::HostFrame> frames;
    const auto deadline = std::chrono::steady_clock::now() + test::CLI_TIMEOUT;
    // The converter's frame list is polled every 10 ms until all 8000 are in or CLI_TIMEOUT
    // passes, since its count can lag behind the program's exit.
    while ((frames = converter.State().hostFrames).size() < 8000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(frames.size(), 8000u);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Even positions must be the 0x123 data frame and odd ones the remote 18FF0001, so any
        // reordering or loss across the 4000 rounds fails at its index.
        ASSERT_EQ(frames[i].frame.id, i % 2 ? 0x18FF0001u : 0x123u) << i;
        ASSERT_EQ(frames[i].frame.remote(), i % 2 == 1) << i;
    }
}

}  // namespace
}  // namespace tovrin
