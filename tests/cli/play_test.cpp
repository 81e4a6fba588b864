// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "logs/candump_frame.h"
#include "sim/pseudo_terminal.h"
#include "sim/virtual_converter.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

// Direction is appended as written, so it holds its leading space or is empty.
struct LogLine {
    int64_t micros;  // after the log's first moment
    const char* frame;
    const char* direction;
};

std::string CandumpLog(const std::vector<LogLine>& lines) {
    std::string text;
    for (const LogLine& line : lines) {
        char head[48];
        // Times count from 1,700,000,000 s; micros 100001 gives "(1700000000.100001) can0 ".
        const int64_t at = 1'700'000'000'000'000 + line.micros;
        // %06 keeps the leading zeros, so 1 µs prints as ".000001".
        std::snprintf(head, sizeof head, "(%" PRId64 ".%06" PRId64 ") can0 ", at / 1'000'000, at % 1'000'000);
        text += head + std::string(line.frame) + line.direction + "\n";
    }
    return text;
}

// Gaps from a microsecond to almost a third of a second, every kind of frame.
const std::vector<LogLine> LOG = {
    {0, "123#1122", " T"},     {100'000, "18FF0001#R", " R"},
    {100'001, "7FF#", ""},     {400'001, "00000ABC#0102030405060708", ""},
    {410'000, "001#R3", " T"},
};

class Play : public ::testing::Test {
protected:
    void SetUp() override { converter.Start(); }

    std::string LogFile(const std::vector<LogLine>& lines, const std::string& name = "bus.log") const {
        const std::string path = dir.File(name);
        test::WriteFileBytes(path, CandumpLog(lines));
        return path;
    }

    std::vector<std::string> Words(std::vector<std::string> words) const {
        words.insert(words.begin(), "play");
        words.insert(words.end(), {"--port", converter.DevicePath()});
        return words;
    }

    // The frames the converter has taken once `count` have come, or when no more come.
    std::vector<sim::HostFrame> Arrived(size_t count) const {
        const auto deadline = Clock::now() + test::CLI_TIMEOUT;
        std::vector<sim::HostFrame> frames;
        // Polls every 5 ms until `count` frames have come or the timeout passes, then returns
        // whatever has come, so callers check the size themselves.
        while ((frames = converter.State().hostFrames).size() < count && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return frames;
    }

    test::TempDir dir;
    sim::VirtualConverter converter;
};

Lines FramesOf(const std::vector<sim::HostFrame>& frames) {
    Lines texts;
    for (const sim::HostFrame& f : frames) texts.push_back(CandumpFrameText(f.frame));
    return texts;
}

double MsBetween(const sim::HostFrame& a, const sim::HostFrame& b) {
    return std::chrono::duration<double, std::milli>(b.arrived - a.arrived).count();
}

TEST_F(Play, TheConverterGetsTheFramesInOrderWithTheirGapsScaledBySpeed) {
    for (const double speed : {1.0, 4.0}) {
        SCOPED_TRACE(speed);
        // Frames from the previous speed stay in the converter's state and are skipped below.
        const size_t before = converter.State().hostFrames.size();
        const test::CliResult result =
            test::RunCli(Words({LogFile(LOG), "--speed", speed == 1.0 ? "1" : "4"}), dir.path());
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "") << "no progress line when standard error is no terminal";
        // rfind at position 0 tests that the output starts with the summary.
        EXPECT_EQ(result.out.rfind("sent 5 frames from " + dir.File("bus.log") + " in ", 0), 0u) << result.out;

        std::vector<sim::HostFrame> frames = Arrived(before + LOG.size());
        frames.erase(frames.begin(), frames.begin() + static_cast<long>(before));
        EXPECT_EQ(FramesOf(frames), Lines({"123#1122", "18FF0001#R", "7FF#", "00000ABC#0102030405060708", "001#R3"}));
        ASSERT_EQ(frames.size(), LOG.size());
        // Each frame's moment after the first as recorded, within what a busy machine
        // adds at either end (how close it comes is the replay_timing benchmark's figure).
        for (size_t i = 1; i < frames.size(); ++i) {
            // The recorded gap is micros / 1000 / speed; at speed 4, 400001 µs becomes about 100.0
            // ms, accepted from 80 to 200 ms.
            const double recorded = static_cast<double>(LOG[i].micros) / 1000 / speed;
            SCOPED_TRACE(LOG[i].frame);
            EXPECT_GE(MsBetween(frames[0], frames[i]), recorded - 20.0);
            EXPECT_LE(MsBetween(frames[0], frames[i]), recorded + 100.0);
        }
    }
}

TEST_F(Play, LoopsAndIdentifiersChooseWhatGoesOut) {
    // Speed 0 sends with no gaps and --loop 3 makes three passes; of the identifiers only 7FF and
    // 001 match standard frames in the log, so six frames go out.
    const test::CliResult result =
        test::RunCli(Words({LogFile(LOG), "--speed", "0", "--loop", "3", "--ids", "7FF,001,00000123"}), dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("sent 6 frames from ", 0), 0u) << result.out;
    EXPECT_EQ(FramesOf(Arrived(6)), Lines({"7FF#", "001#R3", "7FF#", "001#R3", "7FF#", "001#R3"}))
        << "00000123 is an extended identifier: the standard frame 123 is not it";
}

// Ctrl+C or SIGTERM with frames still to come: sent in time, or as fast as a slow line
// takes them.
TEST_F(Play, CtrlCOrSigtermStopsAtOnceAndNothingGoesOutAfterIt) {
    std::vector<LogLine> slow, many;
    // slow takes about 20 s at its recorded gaps; many is 2000 eight-byte frames 1 µs apart, which
    // 9600 baud at speed 0 cannot carry quickly.
    for (int i = 0; i < 200; ++i) slow.push_back({i * 100'000LL, "123#11", ""});
    for (int i = 0; i < 2000; ++i) many.push_back({i, "123#1122334455667788", ""});
    const struct {
        const char* name;
        std::vector<LogLine> log;
        std::vector<std::string> options;
        int signal;
        const char* stoppedBy;
    } cases[] = {{"recorded gaps", slow, {}, SIGINT, ", stopped by Ctrl+C\n"},
                 {"no gaps at 9600 baud", many, {"--speed", "0", "--baud", "9600"}, SIGTERM, ", stopped by SIGTERM\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = converter.State().hostFrames.size();
        std::vector<std::string> words = Words({LogFile(c.log)});
        words.insert(words.end(), c.options.begin(), c.options.end());
        test::CliRun cli(words, dir.path());
        // The signal comes once three frames have arrived, or at the timeout.
        Arrived(before + 3);
        cli.Signal(c.signal);
        const size_t atSignal = converter.State().hostFrames.size() - before;
        ASSERT_EQ(cli.Wait(), 0) << cli.Err();
        // Lets the converter read what is already on the line before the final count.
        ASSERT_TRUE(converter.WaitConverterRead(test::CLI_TIMEOUT));  // what is still on the line
        const size_t arrived = converter.State().hostFrames.size() - before;

        // Apart from the frame already on the line, nothing arrives after the signal, and the log
        // is never finished.
        EXPECT_LE(arrived, atSignal + 1) << "at most the frame on the line when Ctrl+C came";
        EXPECT_LT(arrived, c.log.size());
        // The summary counts exactly the frames that arrived.
        const std::string summary = "sent " + std::to_string(arrived) + " frames from " + dir.File("bus.log") + " in ";
        EXPECT_EQ(cli.Out().rfind(summary, 0), 0u) << cli.Out();
        EXPECT_NE(cli.Out().find(c.stoppedBy), std::string::npos) << cli.Out();
        EXPECT_EQ(cli.Err(), "");
    }
}

TEST_F(Play, APortThatHangsUpEndsItWithOneLineNamingThePort) {
    std::vector<LogLine> slow;
    // 100 frames 50 ms apart; the device vanishes after two have arrived.
    for (int i = 0; i < 100; ++i) slow.push_back({i * 50'000LL, "123#11", ""});
    test::CliRun cli(Words({LogFile(slow)}), dir.path());
    Arrived(2);
    converter.Vanish();
    EXPECT_EQ(cli.Wait(), 1);
    const Lines errors = test::SplitLines(cli.Err());
    ASSERT_EQ(errors.size(), 1u) << cli.Err();
    EXPECT_EQ(errors[0], "tovrin-cli: " + converter.DevicePath() +
                             ": the device is gone (unplugged?); reconnect the converter and run the command again");
    // A vanished port prints no summary.
    EXPECT_EQ(cli.Out(), "");
}

TEST_F(Play, LinesThatCannotBeReadAreToldAndTheRestIsSent) {
    const std::string path = dir.File("bus.log");
    test::WriteFileBytes(path, "(1.000000) can0 123#11\n(1.000100) can0 123##1AABB\n\n(1.000200) can0 456#22\n");
    const test::CliResult result = test::RunCli(Words({path}), dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "tovrin-cli: " + path +
                              ":2: frame \"123##1AABB\": a CAN FD frame; the converter carries classic frames only\n"
                              "tovrin-cli: " +
                              path + ": skipped 1 CAN FD frame\n");
    EXPECT_EQ(FramesOf(Arrived(2)), Lines({"123#11", "456#22"}));
}

TEST_F(Play, NothingToPlayFailsBeforeAnythingIsSent) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{dir.File("missing.log")}, dir.File("missing.log") + ": No such file or directory"},
        {{LogFile({}, "empty.log")}, "no frames in " + dir.File("empty.log")},
        {{LogFile(LOG), "--ids", "456"}, dir.File("bus.log") + ": no frame passes --ids"},
    };
    for (const auto& c : cases) {
        const test::CliResult result = test::RunCli(Words(c.words), dir.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "tovrin-cli: " + c.error + "\n");
    }
    // None of the three failing runs sent a frame.
    EXPECT_TRUE(converter.State().hostFrames.empty());
}

TEST_F(Play, ATerminalSeesTheProgressAndThenAClearedLine) {
    sim::PseudoTerminal terminal;
    test::CliRun cli(Words({LogFile(LOG)}), dir.path(), test::CliStreams::ErrorsTo(terminal.SlavePath()));
    ASSERT_EQ(cli.Wait(), 0);
    const Bytes shown = test::ReadAvailable(terminal);
    const std::string text(shown.begin(), shown.end());
    EXPECT_NE(text.find("\r1 of 5 frames sent, "), std::string::npos) << text;
    // The progress line is redrawn after a carriage return and at the end cleared with "\r" and
    // the erase-to-end-of-line sequence.
    EXPECT_TRUE(text.ends_with("\r\033[K")) << text;
}

}  // namespace
}  // namespace tovrin
