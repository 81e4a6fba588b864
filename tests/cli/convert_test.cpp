// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli convert: a log through the formats and back, what a format cannot hold
// said once, and the mistakes a command line can make.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "sim/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/utc_test.h"

namespace tovrin {
namespace {

using Lines = std::vector<std::string>;

// Two of the four frames are marked T, which is why writing plain candump below reports 2 sent
// frames read back as received; all four times carry microseconds, so trc-1.1 reports all 4.
const std::string LOG =
    "(1796997807.045123) tovrin0 123#1122 R\n"
    "(1796997807.046357) tovrin0 18FF0001#R T\n"
    "(1796997808.545123) tovrin0 00000ABC#0102030405060708 T\n"
    "(1796997808.645124) tovrin0 3FF#1122334455667788_D R\n";

// Each test gets a fresh temporary directory with bus.log already holding LOG.
class Convert : public test::UtcTest {
protected:
    void SetUp() override {
        // The base class's setup runs first, before the log is written.
        UtcTest::SetUp();
        test::WriteFileBytes(dir.File("bus.log"), LOG);
    }

    // Prepends the convert command and runs it to its end in the test's directory.
    test::CliResult Run(const std::vector<std::string>& words) {
        std::vector<std::string> all = {"convert"};
        all.insert(all.end(), words.begin(), words.end());
        return test::RunCli(all, dir.path());
    }

    test::TempDir dir;
};

// Each step reads the file the step before wrote, so anything one format loses shows up in the
// final comparison with LOG.
TEST_F(Convert, ThroughEveryBinaryAndCompressedFormatAndBackGivesTheSameLines) {
    const Lines steps[] = {{"bus.log", "bus.blf"},    {"bus.blf", "bus.pcapng"}, {"bus.pcapng", "bus.trc"},
                           {"bus.trc", "bus.asc.gz"}, {"bus.asc.gz", "bus.csv"}, {"bus.csv", "bus.txt"}};
    for (const Lines& step : steps) {
        SCOPED_TRACE(step[0] + " to " + step[1]);
        Lines words = step;
        // Only the last step names a format: a .txt name alone selects none, and candump-direction
        // keeps the R and T marks that LOG has.
        if (step[1] == "bus.txt") words.insert(words.end(), {"--format", "candump-direction"});
        const test::CliResult result = Run(words);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // rfind at position 0 returning 0 is a starts-with check; the format named after the
        // parenthesis is not compared.
        EXPECT_EQ(result.out.rfind("converted 4 frames from " + step[0] + " to " + step[1] + " (", 0), 0u)
            << result.out;
    }
    // After six conversions the text must match the original byte for byte.
    EXPECT_EQ(test::ReadFileBytes(dir.File("bus.txt")), LOG);
}

TEST_F(Convert, SaysOnceWhatTheFormatCannotHold) {
    const test::CliResult plain = Run({"bus.log", "plain.log"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "tovrin-cli: plain.log: candump holds no direction: 2 sent frames read back as received\n");
    const test::CliResult old = Run({"bus.log", "old.trc", "--format", "trc-1.1"});
    EXPECT_EQ(old.status, 0);
    EXPECT_EQ(test::SplitLines(old.err),
              Lines({"tovrin-cli: old.trc: trc-1.1 keeps times to a tenth of a millisecond: 4 frames lose the rest of "
                     "theirs"}));
}

TEST_F(Convert, ATerminalSeesTheProgressAndThenAClearedLine) {
    std::string log;
    // 70000 frames is more than 65536, so the progress count at 65536 must have been shown.
    for (int i = 0; i < 70'000; ++i) log += "(1.000000) can0 123#11\n";
    test::WriteFileBytes(dir.File("long.log"), log);
    sim::PseudoTerminal terminal;
    // Only standard error goes to the terminal; standard output still goes to a file, which Out
    // reads.
    test::CliRun cli({"convert", "long.log", "long.blf"}, dir.path(), test::CliStreams::ErrorsTo(terminal.SlavePath()));
    ASSERT_EQ(cli.Wait(), 0);
    const Bytes shown = test::ReadAvailable(terminal);
    const std::string text(shown.begin(), shown.end());
    EXPECT_NE(text.find("\r65536 frames read"), std::string::npos) << text;
    // The run must end with a carriage return and the erase-to-end-of-line sequence, so no
    // progress text stays on the terminal.
    EXPECT_TRUE(text.ends_with("\r\033[K")) << text;
    EXPECT_EQ(cli.Out(), "converted 70000 frames from long.log to long.blf (blf)\n");
}

TEST_F(Convert, WhatCannotBeConvertedFailsAndSaysWhy) {
    test::WriteFileBytes(dir.File("fd.log"), "(1.000000) can0 123##1AABB\n");
    const struct {
        Lines words;
        int status;
        std::string error;
    } cases[] = {
        {{"bus.log", "out.txt"}, 2, "convert: the name out.txt asks for no format Tovrin writes: give --format"},
        {{"bus.log", "out.x", "--format", "mp3"},
         2,
         "convert: --format takes candump, candump-direction, asc, csv, trc, trc-1.1, blf, pcap, pcapng, not \"mp3\""},
        {{"bus.log", "out.blf.gz"}, 2, "convert: blf is not written through gzip"},
        {{"bus.log", "./bus.log"}, 1, "bus.log and ./bus.log are the same file"},
        {{"missing.log", "out.asc"}, 1, "missing.log: No such file or directory"},
        {{"fd.log", "out.asc"},
         1,
         "fd.log:1: frame \"123##1AABB\": a CAN FD frame; the converter carries classic frames only\n"
         "tovrin-cli: fd.log: skipped 1 CAN FD frame\ntovrin-cli: no frames in fd.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const test::CliResult result = Run(c.words);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, "tovrin-cli: " + c.error + (c.status == 2 ? " (see tovrin-cli convert --help)\n" : "\n"));
        EXPECT_EQ(result.out, "");
    }
    // Checked after all cases: the CAN FD run, the only one aimed at out.asc, must leave no empty
    // output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.asc"))) << "nothing is left of a log without frames";
    // The input survives every case, including the one that names it as its own output.
    EXPECT_EQ(test::ReadFileBytes(dir.File("bus.log")), LOG);
}

}  // namespace
}  // namespace tovrin
