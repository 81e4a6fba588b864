// SPDX-License-Identifier: GPL-3.0-or-later
// --filter on monitor, decode and play: the frames the expression passes, and one line
// naming the column of a bad expression.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "logs/candump_frame.h"
#include "signals_fixture.h"
#include "sim/converter_model.h"
#include "sim/virtual_converter.h"
#include "support/can_frames.h"
#include "support/hex.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// EEC1 frames with Gear Drive and Park, Modes frames selecting High and Low, frames of
// no message, one sent.
constexpr char LOG[] =
    "(1796997807.000000) can0 0CF004FE#0064001027000300\n"
    "(1796997807.010000) can0 0CF004FE#0064001027000000\n"
    "(1796997807.020000) can0 12C#02CDAB T\n"
    "(1796997807.030000) can0 12C#01AA00\n"
    "(1796997807.040000) can0 123#81\n"
    "(1796997808.040000) can0 123#80\n";

// Run requires status 0 and an empty standard error, then splits standard output into lines.
class FilterOption : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFileBytes(dir.File("test.dbc"), test::SIGNALS_DBC);
        test::WriteFileBytes(dir.File("bus.log"), LOG);
    }

    Lines Run(const std::vector<std::string>& words) {
        const test::CliResult result = test::RunCli(words, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return test::SplitLines(result.out);
    }

    test::TempDir dir;
};

// DBC value texts can appear in the expression. Only the first EEC1 frame has Gear Drive, and the
// sent 12C frame selects High.
TEST_F(FilterOption, DecodePrintsThePassingFramesOnly) {
    EXPECT_EQ(
        Run({"decode", "--dbc", "test.dbc", "bus.log", "--filter", "EEC1.Gear == \"Drive\" or Modes.Mode == \"High\""}),
        Lines({"1796997807.000000 EEC1 EngSpeed=1250rpm Torque=-25% Gear=\"Drive\"",
               "1796997807.020000 Modes Mode=\"High\" High=43981"}));
    // Without DBC files: the frame's own fields, dt between frames of one identifier.
    EXPECT_EQ(
        Run({"decode", "bus.log", "--format", "json", "--filter", "id == 0x123 && dt > 500"}),
        Lines({"{\"t\":1796997808.040000,\"id\":291,\"ext\":false,\"rtr\":false,\"dir\":\"rx\",\"data\":\"80\"}"}));
    // Only the 12C frame marked T counts as sent.
    EXPECT_EQ(Run({"decode", "bus.log", "--format", "json", "--filter", "tx"}).size(), 1u);
}

// Monitor and play are given a port that does not exist, yet each reports only the filter error
// with status 2. In the Sport case, column 14 is where the quoted text starts, counting from 1.
TEST_F(FilterOption, ABadExpressionIsOneLineWithItsColumnAndNothingRuns) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"decode", "bus.log", "--format", "json", "--filter", "id == 0x12G"},
         "decode: --filter: column 9: 0x12G is not a number"},
        {{"monitor", "--filter", "id == 0x12G", "--port", "/nonexistent/tty"},
         "monitor: --filter: column 9: 0x12G is not a number"},
        {{"play", "bus.log", "--filter", "(rtr", "--port", "/nonexistent/tty"},
         "play: --filter: column 1: ( has no closing )"},
        {{"decode", "bus.log", "--format", "json", "--filter", "EEC1.Gear == 3"},
         "decode: --filter: column 1: EEC1 is not a field (a message needs a DBC file)"},
        {{"decode", "--dbc", "test.dbc", "bus.log", "--filter", "EEC1.Gear == \"Sport\""},
         "decode: --filter: column 14: \"Sport\" is not a value text of EEC1.Gear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const test::CliResult result = test::RunCli(c.words, dir.path());
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        const std::string command = c.words[0];
        // Both the prefix and the help hint take the command word.
        EXPECT_EQ(result.err, "tovrin-cli: " + c.error + " (see tovrin-cli " + command + " --help)\n");
    }
}

// The count covers passing frames only. If it counted all frames, the run would stop at 124 and
// print one line instead of two.
TEST_F(FilterOption, MonitorCountsAndShowsOnlyThePassingFrames) {
    sim::VirtualConverter converter;
    converter.Start();
    test::CliRun cli({"monitor", "--format", "candump", "--count", "2", "--filter", "ext or data[0] & 0x80", "--port",
                      converter.DevicePath()},
                     dir.path());
    // Waiting until the monitor listens means the frames sent next are not missed.
    ASSERT_TRUE(cli.WaitListening());
    Bytes stream;
    for (const CanFrame& frame :
         {test::MakeFrame(0x123, FrameFormat::Standard, FrameType::Data, test::Hex("01")),
          test::MakeFrame(0x124, FrameFormat::Standard, FrameType::Data, test::Hex("81 00")),
          test::MakeFrame(0x7FF, FrameFormat::Standard, FrameType::Remote, {}),
          test::MakeFrame(0x18FF0001, FrameFormat::Extended, FrameType::Data, test::Hex("00"))}) {
        const Bytes packet = sim::EncodeFrame(frame, sim::PacketForm::DataPacket);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    converter.SendRaw(stream);
    ASSERT_EQ(cli.Wait(), 0) << cli.Err();
    Lines frames;
    // The last space-separated field is the frame in candump form.
    for (const std::string& line : test::SplitLines(cli.Out())) frames.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(frames, Lines({"124#8100", "18FF0001#00"}));
}

// "and" binds tighter than "or". Read that way, the expression passes the two Modes frames plus
// 123#80, three frames in all. Grouped the other way it would pass only 123#80.
TEST_F(FilterOption, PlaySendsThePassingFramesAndSaysWhenNoneDoes) {
    sim::VirtualConverter converter;
    converter.Start();
    const test::CliResult played =
        test::RunCli({"play", "bus.log", "--speed", "0", "--dbc", "test.dbc", "--filter",
                      "Modes or id == 0x123 and data[0] == 0x80", "--port", converter.DevicePath()},
                     dir.path());
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out.rfind("sent 3 frames from bus.log in ", 0), 0u) << played.out;
    // The converter records frames on its own, so the test polls until all three have arrived or
    // CLI_TIMEOUT runs out.
    const auto deadline = std::chrono::steady_clock::now() + test::CLI_TIMEOUT;
    while (converter.State().hostFrames.size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    Lines sent;
    for (const sim::HostFrame& frame : converter.State().hostFrames) sent.push_back(CandumpFrameText(frame.frame));
    EXPECT_EQ(sent, Lines({"12C#02CDAB", "12C#01AA00", "123#80"}));

    // No frame in LOG is a remote frame, so nothing passes and play fails with status 1.
    const test::CliResult none =
        test::RunCli({"play", "bus.log", "--filter", "rtr", "--port", converter.DevicePath()}, dir.path());
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "tovrin-cli: bus.log: no frame passes --filter\n");
}

}  // namespace
}  // namespace tovrin
