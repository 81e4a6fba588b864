// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli capture against a converter on a pseudo-terminal: the file of each trigger
// holds the frames of its window, in every format, and every frame of a busy bus.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "logs/bus_log.h"
#include "logs/candump_frame.h"
#include "sim/converter_model.h"
#include "sim/virtual_converter.h"
#include "support/can_frames.h"
#include "support/pump.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

Bytes Packets(const std::vector<CanFrame>& frames) {
    Bytes stream;
    for (const CanFrame& frame : frames) {
        const Bytes packet = sim::EncodeFrame(frame, sim::PacketForm::DataPacket);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

CanFrame Counted(uint32_t id, uint32_t counter) {
    return test::MakeFrame(id, FrameFormat::Standard, FrameType::Data,
                           {static_cast<uint8_t>(counter >> 24), static_cast<uint8_t>(counter >> 16),
                            static_cast<uint8_t>(counter >> 8), static_cast<uint8_t>(counter)});
}

// The "capture TIME frames=N file=PATH" line: the path, checked against the time it names.
std::string CapturedFile(const std::string& line, const std::string& directory, size_t frames,
                         const std::string& extension) {
    std::smatch m;
    const std::regex shape(R"(capture (\d{4}-\d\d-\d\dT\d\d):(\d\d):(\d\d\.\d{3}) frames=(\d+) file=(.*))");
    if (!std::regex_match(line, m, shape)) {
        ADD_FAILURE() << "not a capture line: " << line;
        return {};
    }
    EXPECT_EQ(std::stoul(m[4]), frames) << line;
    EXPECT_EQ(m[5].str(), directory + "/capture-" + m[1].str() + "-" + m[2].str() + "-" + m[3].str() + extension);
    return m[5];
}

Lines FrameTexts(const std::string& path) {
    const BusLog log = ReadBusLog(path);
    EXPECT_EQ(log.error, "") << path;
    Lines texts;
    for (const FrameEvent& event : log.frames) texts.push_back(CandumpFrameText(event.frame));
    return texts;
}

TEST(Capture, TheFileHoldsTheFramesOfTheTriggersWindowInEachFormat) {
    struct Run {
        const char* format;
        const char* extension;
        sim::VirtualConverter converter;
        std::unique_ptr<test::CliRun> cli;
    };
    Run runs[] = {{"candump", ".log", {}, {}}, {"asc", ".asc", {}, {}}, {"csv", ".csv", {}, {}}};
    test::TempDir dir;
    for (Run& run : runs) {
        run.converter.Start();
        // A directory each, for its own output files.
        std::filesystem::create_directory(dir.File(run.format));
        run.cli = std::make_unique<test::CliRun>(
            std::vector<std::string>{"capture", "--trigger", "id == 0x7DF", "--before", "1", "--after", "1", "--count",
                                     "1", "--format", run.format, "--out", dir.File(run.format) + "/captures", "--port",
                                     run.converter.DevicePath()},
            dir.File(run.format));
    }
    for (Run& run : runs) ASSERT_TRUE(run.cli->WaitListening()) << run.format;

    // Half a second of margin on each side of the window's ends, for a busy machine.
    const auto start = std::chrono::steady_clock::now();
    const struct {
        std::chrono::milliseconds at;
        std::vector<CanFrame> frames;
    } moments[] = {
        {0ms, {Counted(0x100, 1), Counted(0x100, 2)}},     // 2 s ahead: left out
        {1500ms, {Counted(0x100, 3), Counted(0x200, 4)}},  // 0.5 s ahead
        {2000ms, {Counted(0x7DF, 5)}},                     // the trigger
        {2500ms, {Counted(0x100, 6), Counted(0x100, 7)}},  // 0.5 s behind
        {3500ms, {Counted(0x100, 8)}},                     // 1.5 s behind: left out, and ends the capture
    };
    for (const auto& moment : moments) {
        std::this_thread::sleep_until(start + moment.at);
        for (Run& run : runs) run.converter.SendRaw(Packets(moment.frames));
    }
    const Lines window = {"100#00000003", "200#00000004", "7DF#00000005", "100#00000006", "100#00000007"};
    for (Run& run : runs) {
        SCOPED_TRACE(run.format);
        ASSERT_EQ(run.cli->Wait(), 0) << run.cli->Err();
        EXPECT_EQ(run.cli->Err(), "");
        const Lines lines = test::SplitLines(run.cli->Out());
        ASSERT_EQ(lines.size(), 1u) << run.cli->Out();
        const std::string path =
            CapturedFile(lines[0], dir.File(run.format) + "/captures", window.size(), run.extension);
        EXPECT_EQ(FrameTexts(path), window);
    }
}

TEST(Capture, EveryFrameOfABusyBusReachesTheFileAndCtrlCWritesWhatIsOpen) {
    test::TempDir dir;
    sim::VirtualConverter converter;
    converter.Start();
    test::CliRun cli({"capture", "--trigger", "data[0:4] == 0", "--before", "0", "--after", "600", "--out",
                      dir.File("out"), "--port", converter.DevicePath()},
                     dir.path().string());
    ASSERT_TRUE(cli.WaitListening());
    // 21,300 frames in a second, sent in hundredths of it.
    constexpr uint32_t FRAMES = 21300;
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t sent = 0, slice = 0; sent < FRAMES; ++slice) {
        std::vector<CanFrame> frames;
        for (; sent < FRAMES && sent < (slice + 1) * FRAMES / 100; ++sent) frames.push_back(Counted(0x123, sent));
        converter.SendRaw(Packets(frames));
        std::this_thread::sleep_until(start + slice * 10ms);
    }
    ASSERT_TRUE(converter.WaitHostRead(test::CLI_TIMEOUT));
    // Not observable from here: the program has handed on the chunk it read last. A Ctrl+C
    // taken before that hand-over loses the chunk, so the test leaves it the time.
    std::this_thread::sleep_for(300ms);
    cli.Signal(SIGINT);
    ASSERT_EQ(cli.Wait(), 0) << cli.Err();
    const Lines lines = test::SplitLines(cli.Out());
    ASSERT_EQ(lines.size(), 1u) << cli.Out();
    const BusLog log = ReadBusLog(CapturedFile(lines[0], dir.File("out"), FRAMES, ".log"));
    ASSERT_EQ(log.frames.size(), FRAMES);
    for (uint32_t i = 0; i < FRAMES; ++i) {
        const auto& data = log.frames[i].frame.data;
        ASSERT_EQ(uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3], i);
    }
}

TEST(Capture, TheConvertersErrorStateChangingTriggersWhenAskedFor) {
    test::TempDir dir;
    sim::VirtualConverter converter;
    converter.Start();
    test::CliRun cli({"capture", "--errors", "0.05", "--before", "5", "--after", "0", "--count", "1", "--out",
                      dir.File("out"), "--port", converter.DevicePath()},
                     dir.path().string());
    ASSERT_TRUE(cli.WaitListening());
    converter.SendRaw(Packets({Counted(0x100, 1)}));
    // A few reports of the state as it was.
    ASSERT_TRUE(test::WaitUntil([&] { return converter.State().busStateQueries >= 3; }));
    sim::ErrorState passive;
    passive.transmitErrors = 128;
    passive.errorPassive = true;
    converter.SetErrors(passive);
    ASSERT_EQ(cli.Wait(), 0) << cli.Err();
    const Lines lines = test::SplitLines(cli.Out());
    ASSERT_EQ(lines.size(), 1u) << cli.Out();
    EXPECT_EQ(FrameTexts(CapturedFile(lines[0], dir.File("out"), 1, ".log")), Lines({"100#00000001"}));
}

}  // namespace
}  // namespace tovrin
