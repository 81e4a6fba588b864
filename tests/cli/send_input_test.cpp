// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_process.h"
#include "sim/virtual_converter.h"
#include "support/pump.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

// Each test starts a virtual converter and checks the frames it recorded from the host.
class SendInput : public ::testing::Test {
protected:
    void SetUp() override { converter.Start(); }

    // Returns the IDs in the order the converter received them, so the tests check both order and
    // content.
    std::vector<uint32_t> SentIds() const {
        std::vector<uint32_t> ids;
        for (const sim::HostFrame& f : converter.State().hostFrames) ids.push_back(f.frame.id);
        return ids;
    }

    test::TempDir dir;
    sim::VirtualConverter converter;
};

TEST_F(SendInput, SendsTheFrameOfEachLine) {
    // One line per case the reader must accept: a plain frame, a blank line, a candump line with a
    // trailing word and CRLF, leading spaces with an empty data field, and a last line with no
    // newline. That makes four frames.
    test::WriteFileBytes(dir.File("frames.txt"), "123#1122\n\n(1700000000.000000) can0 18FF0001#R T\r\n  7FF#\n456#01");
    const test::CliResult result = test::RunCli({"send", "-", "--port", converter.DevicePath()}, dir.path(),
                                                test::CliStreams::InputFrom(dir.File("frames.txt")));
    ASSERT_EQ(result.status, 0) << result.err;
    // The count of 4 shows that the blank line produced no frame.
    EXPECT_EQ(result.out, "converter answered at 2000000 baud; sent 4 frames\n");
    ASSERT_TRUE(test::WaitUntil([&] { return converter.State().hostFrames.size() == 4; }, test::CLI_TIMEOUT));
    EXPECT_EQ(SentIds(), (std::vector<uint32_t>{0x123, 0x18FF0001, 0x7FF, 0x456}));
    // Index 1 is the 18FF0001#R line, which must arrive as a remote frame.
    EXPECT_TRUE(converter.State().hostFrames[1].frame.remote());
}

// can-utils' own log lines, as asc2log writes them (a direction after each frame).
TEST_F(SendInput, TakesTheLogLinesOfCanUtils) {
    // Without can-utils, the test is skipped rather than failed.
    if (std::system("command -v asc2log >/dev/null 2>&1") != 0) GTEST_SKIP() << "asc2log (can-utils) is not installed";
    // In the ASCII log, "x" marks the 29-bit ID and "r" a remote frame. asc2log turns the three
    // frames into candump log lines.
    test::WriteFileBytes(dir.File("bus.asc"),
                         "date Mon Dec 11 18:00:00.000 2023\nbase hex  timestamps absolute\n"
                         "internal events logged\n// version 9.0.0\n"
                         "Begin Triggerblock Mon Dec 11 18:00:00.000 2023\n"
                         "   0.000000 1  123             Rx   d 2 11 22\n"
                         "   0.010000 1  18FF0001x       Tx   r 0\n"
                         "   0.020000 1  7FF             Rx   d 0\n"
                         "End TriggerBlock\n");
    // The paths are single-quoted for the shell, and asc2log's stderr is discarded.
    const std::string convert = "asc2log -I '" + dir.File("bus.asc") + "' -O '" + dir.File("bus.log") + "' 2>/dev/null";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const test::CliResult result = test::RunCli({"send", "-", "--port", converter.DevicePath()}, dir.path(),
                                                test::CliStreams::InputFrom(dir.File("bus.log")));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "converter answered at 2000000 baud; sent 3 frames\n");
    ASSERT_TRUE(test::WaitUntil([&] { return converter.State().hostFrames.size() == 3; }, test::CLI_TIMEOUT));
    EXPECT_EQ(SentIds(), (std::vector<uint32_t>{0x123, 0x18FF0001, 0x7FF}));
    EXPECT_TRUE(converter.State().hostFrames[1].frame.remote());
}

TEST_F(SendInput, ABadLineEndsTheRunAndIsNamed) {
    struct Case {
        std::string input;
        std::string error;
        size_t sentBefore;
    };
    const std::vector<Case> cases = {
        {"123#11\n123#1\n7FF#\n", "standard input, line 2: frame \"123#1\": data are pairs of hexadecimal digits", 1},
        {"\n\r\ncan0 123#11\n", "standard input, line 3: a candump line starts with its time, (SECONDS.MICROSECONDS)",
         0},
        {std::string(10000, '1'), "standard input, line 1: longer than 4096 bytes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A new converter for each case starts its frame count at zero, so frames from earlier
        // cases do not count.
        sim::VirtualConverter fresh;
        fresh.Start();
        test::WriteFileBytes(dir.File("frames.txt"), c.input);
        const test::CliResult result = test::RunCli({"send", "-", "--port", fresh.DevicePath()}, dir.path(),
                                                    test::CliStreams::InputFrom(dir.File("frames.txt")));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tovrin-cli: " + c.error + "\n");
        // A frame sent afterwards marks where the failed run's frames end. The converter
        // reads the run's frames first: an open flushes what the converter has not read.
        ASSERT_TRUE(
            test::WaitUntil([&] { return fresh.State().hostFrames.size() >= c.sentBefore; }, test::CLI_TIMEOUT));
        ASSERT_EQ(test::RunCli({"send", "555#", "--port", fresh.DevicePath()}, dir.path()).status, 0);
        ASSERT_TRUE(test::WaitUntil([&] { return fresh.State().hostFrames.size() > c.sentBefore; }, test::CLI_TIMEOUT));
        const auto frames = fresh.State().hostFrames;
        // Exactly sentBefore + 1 frames proves that the failed run sent nothing after its bad
        // line.
        EXPECT_EQ(frames.size(), c.sentBefore + 1);
        EXPECT_EQ(frames.back().frame.id, 0x555u);
    }
}

// A writer that goes quiet: Ctrl+C still ends the run at once, with the count so far.
TEST_F(SendInput, CtrlCEndsTheWaitForInput) {
    const std::string fifo = dir.File("frames.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening with O_RDWR does not block waiting for a reader, as a write-only open of a FIFO
    // would.
    const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // held open: no end of input
    ASSERT_GE(writer, 0);
    // 7 is the length of "123#11\n", one complete line.
    ASSERT_EQ(write(writer, "123#11\n", 7), 7);
    test::CliRun cli({"send", "-", "--port", converter.DevicePath()}, dir.path().string(),
                     test::CliStreams::InputFrom(fifo));
    // The one line is sent before the input goes quiet, so the count reported at the end is 1.
    EXPECT_TRUE(test::WaitUntil([&] { return converter.State().hostFrames.size() == 1; }, test::CLI_TIMEOUT));
    // SIGINT is sent only after WaitListening succeeds.
    ASSERT_TRUE(cli.WaitListening());
    cli.Signal(SIGINT);
    // Ctrl+C during the wait is a normal end: status 0 and the singular "frame".
    EXPECT_EQ(cli.Wait(), 0) << cli.Err();
    EXPECT_EQ(cli.Out(), "converter answered at 2000000 baud; sent 1 frame\n");
    close(writer);
}

}  // namespace
}  // namespace tovrin
