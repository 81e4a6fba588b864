// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli stats: load per interval and figures per identifier, from a log and from
// the converter.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "cli_process.h"
#include "signals_fixture.h"
#include "sim/converter_model.h"
#include "sim/virtual_converter.h"
#include "support/can_frames.h"
#include "support/hex.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Lines = std::vector<std::string>;

// Two seconds of a 112-bit frame every millisecond and a 50-bit remote frame every
// 100 ms (bit lengths from the bus-load table).
std::string KnownLog() {
    std::string log;
    char line[80];
    for (int ms = 0; ms < 2000; ++ms) {
        // Seconds and microseconds come from the millisecond count: ms = 1500 prints
        // (1796997808.500000), so each whole second of the log holds exactly 1000 data frames.
        std::snprintf(line, sizeof line, "(%d.%06d) can0 123#1122334455667788\n", 1796997807 + ms / 1000,
                      ms % 1000 * 1000);
        log += line;
        // ms = 0, 100, …, 1900 gives 20 remote frames, ten a second; with the 1000 data frames
        // that makes the 1010 frames of each interval line.
        if (ms % 100 == 0) {
            std::snprintf(line, sizeof line, "(%d.%06d) can0 7DF#R8\n", 1796997807 + ms / 1000, ms % 1000 * 1000);
            log += line;
        }
    }
    return log;
}

TEST(Stats, KnownLogGivesTheLoadOfItsExactFrameLengths) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("bus.log"), KnownLog());
    const test::CliResult result = test::RunCli({"stats", dir.File("bus.log"), "--bitrate", "500k"}, dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    // Nothing may appear on stderr. The figures per identifier divide by the 1.999 s from first
    // frame to last: 2000 / 1.999 = 1000.500 Hz for 123, and 2000 x 112 = 224000 bits over 1.999 x
    // 500000 = 999500 is 22.411 %. The total adds the 1000 remote bits: 225000 / 999500 = 22.51 %.
    EXPECT_EQ(result.err, "");
    // 1000 x 112 + 10 x 50 bits a second of 500000: 22.5 %; the span is 1.999 s.
    EXPECT_EQ(
        test::SplitLines(result.out),
        Lines({"t=1.000 frames=1010 load_pct=22.50 peak_pct=22.50", "t=2.000 frames=1010 load_pct=22.50 peak_pct=22.50",
               "total frames=2020 seconds=1.999 load_pct=22.51 peak_pct=22.50 bitrate=500000",
               "id            count    rate_hz  cycle_ms_mean  cycle_ms_min  cycle_ms_max  cycle_ms_std  load_pct",
               "123            2000   1000.500          1.000         1.000         1.000         0.000    22.411",
               "7DF              20     10.005        100.000       100.000       100.000         0.000     0.100"}));
}

TEST(Stats, JsonLinesAreReadByAStrictReader) {
    test::TempDir dir;
    // Frames at 0, 0.25 and 0.5 s: with 0.5 s intervals the first two fall in the interval ending
    // at 0.5 and the third in the one ending at 1.0.
    test::WriteFileBytes(dir.File("bus.log"),
                         "(1796997807.000000) can0 123#11\n"
                         "(1796997807.250000) can0 18DAF110#021003CCCCCCCCCC\n"
                         "(1796997807.500000) can0 123#11\n");
    const test::CliResult result = test::RunCli(
        {"stats", dir.File("bus.log"), "--format", "json", "--interval", "0.5", "--bitrate", "250000"}, dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    // 123's two frames span 0.5 s, so its rate is 2 / 0.5 = 4.0 with one 500 ms cycle. The
    // extended identifier has a single frame and so no gap, which leaves its cycle fields null.
    EXPECT_EQ(test::ReadWithJsonReader(result.out, dir.path()),
              // 56 + 136 bits, then 56, of 125000 an interval.
              Lines({"t=float:0.5 frames=int:2 load_pct=float:0.15 peak_pct=float:0.15",
                     "t=float:1.0 frames=int:1 load_pct=float:0.04 peak_pct=float:0.15",
                     "id=int:291 ext=bool:false count=int:2 rate_hz=float:4.0 cycle_ms_mean=float:500.0 "
                     "cycle_ms_min=float:500.0 cycle_ms_max=float:500.0 cycle_ms_std=float:0.0 load_pct=float:0.09",
                     "id=int:417001744 ext=bool:true count=int:1 rate_hz=float:2.0 cycle_ms_mean=null "
                     "cycle_ms_min=null cycle_ms_max=null cycle_ms_std=null load_pct=float:0.109"}));
}

TEST(Stats, WithoutALogItCountsWhatTheConverterReceives) {
    test::TempDir dir;
    sim::VirtualConverter converter;
    converter.Start();
    test::CliRun cli({"stats", "--seconds", "1", "--interval", "0.25", "--bitrate", "1M", "--format", "json", "--port",
                      converter.DevicePath()},
                     dir.path());
    ASSERT_TRUE(cli.WaitListening());
    const CanFrame frame =
        test::MakeFrame(0x7E8, FrameFormat::Standard, FrameType::Data, test::Hex("04 41 0C 1A F8 AA AA AA"));
    Bytes stream;
    constexpr int FRAMES = 300;
    for (int i = 0; i < FRAMES; ++i) {
        const Bytes packet = sim::EncodeFrame(frame, sim::PacketForm::DataPacket);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    // All 300 packets go out in one write, so the total checks that none is lost when frames
    // arrive back to back.
    converter.SendRaw(stream);
    ASSERT_EQ(cli.Wait(), 0) << cli.Err();

    const Lines lines = test::SplitLines(cli.Out());
    // Four interval objects for 1 s at 0.25 s each, then one object for the single identifier.
    ASSERT_EQ(lines.size(), 5u) << cli.Out();
    const std::regex interval(R"(\{"t":(\d+\.\d{3}),"frames":(\d+),"load_pct":(\d+\.\d\d),"peak_pct":\d+\.\d\d\})");
    const char* ends[] = {"0.250", "0.500", "0.750", "1.000"};
    int frames = 0;
    for (int i = 0; i < 4; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, interval)) << lines[i];
        EXPECT_EQ(m[1].str(), ends[i]);
        frames += std::stoi(m[2]);
        // 117 bits a frame (its table row) over 250000 bits an interval.
        char load[16];
        // At 1M an interval of 0.25 s holds 250000 bits; 100 frames, for example, give 100 x 117 x
        // 100 / 250000 = 4.68.
        std::snprintf(load, sizeof load, "%.2f", std::stoi(m[2]) * 117 * 100.0 / 250000);
        EXPECT_EQ(m[3].str(), load);
    }
    EXPECT_EQ(frames, FRAMES);
    // 2024 is 0x7E8, and its count must be all 300 frames.
    EXPECT_NE(lines[4].find("{\"id\":2024,\"ext\":false,\"count\":300,"), std::string::npos) << lines[4];
}

}  // namespace
}  // namespace tovrin
