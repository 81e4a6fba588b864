// SPDX-License-Identifier: GPL-3.0-or-later
// Our logs against Debian's independent tools: can-utils' converters and tshark.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "log_fixture.h"
#include "logs/asc_log_writer.h"
#include "logs/bus_log.h"
#include "logs/candump_log_writer.h"
#include "logs/log_formats.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::LogCases;

// Where the tool is on the PATH.
std::optional<std::string> Tool(const std::string& name) {
    // Tries each colon-separated PATH entry in order and returns the first dir/name this process
    // may execute. An unset PATH finds nothing, so the test skips.
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Every log given to a tool holds the frames of LogCases(), so each result is compared with that
// one list.
std::string Written(LogText&& text) { return test::Written(text, test::LoggedFramesOf(LogCases())); }

// The converters keep the gaps between frames but not always the moment of the first:
// times are compared from the first frame on.
std::vector<FrameEvent> FromFirstFrame(std::vector<FrameEvent> frames, bool keepDirection = true) {
    // Shifts every time by the first frame's, so the first reads 0. With keepDirection false, the
    // direction is cleared too, for a log written without one.
    const int64_t first = frames.empty() ? 0 : frames[0].epochMicros;
    for (FrameEvent& logged : frames) {
        logged.epochMicros -= first;
        if (!keepDirection) logged.sent = false;
    }
    return frames;
}

class IndependentTools : public test::UtcTest {
protected:
    BusLog Convert(const std::string& command, LogFormat format) {
        // A nonzero exit status fails the expectation, but the converted file is read regardless.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::istringstream in(test::ReadFileBytes(dir.File("converted")));
        // Every command must write its output to the file named converted in dir.
        return ReadBusLog(in, format, "converted");
    }

    test::TempDir dir;
};

TEST_F(IndependentTools, TheCandumpConverterTurnsBothCandumpFormsIntoAscWeRead) {
    const std::optional<std::string> log2asc = Tool("log2asc");
    if (!log2asc) GTEST_SKIP() << "log2asc (can-utils) is not installed";
    // Four conversions of the same frames, each one overwriting bus.log and the converted file.
    for (const bool withDirection : {false, true}) {
        for (const std::string options : {"", " -f"}) {  // -f: the CAN FD line form for classic frames too
            SCOPED_TRACE(std::string(withDirection ? "with" : "without") + " direction, options:" + options);
            const std::string log = dir.File("bus.log");
            test::WriteFileBytes(log, Written(CandumpLog(withDirection)));
            const BusLog asc = Convert(*log2asc + options + " -I " + log + " -O " + dir.File("converted") + " tovrin0",
                                       LogFormat::Asc);
            EXPECT_EQ(asc.problems, std::vector<std::string>{});
            // When the input has no direction, the expected frames lose theirs as well.
            EXPECT_EQ(FromFirstFrame(asc.frames), FromFirstFrame(test::LoggedFramesOf(LogCases()), withDirection));
        }
    }
}

TEST_F(IndependentTools, TheAscConverterTurnsOurAscIntoCandumpLinesWithDirectionWeRead) {
    const std::optional<std::string> asc2log = Tool("asc2log");
    if (!asc2log) GTEST_SKIP() << "asc2log (can-utils) is not installed";
    const std::string asc = dir.File("bus.asc");
    test::WriteFileBytes(asc, Written(AscLog()));
    const BusLog log =
        Convert(*asc2log + " -I " + asc + " -O " + dir.File("converted") + " 2>/dev/null", LogFormat::Candump);
    EXPECT_EQ(log.problems, std::vector<std::string>{});
    EXPECT_EQ(FromFirstFrame(log.frames), FromFirstFrame(test::LoggedFramesOf(LogCases())));
}

TEST_F(IndependentTools, TsharkReadsThePlainCandumpForm) {
    const std::optional<std::string> tshark = Tool("tshark");
    if (!tshark) GTEST_SKIP() << "tshark is not installed";
    const std::string log = dir.File("bus.log");
    test::WriteFileBytes(log, Written(CandumpLog(false)));
    const std::string fields = dir.File("fields");
    // A heuristic dissector would take identifier 0's byte for network management.
    const std::string command = *tshark + " -r " + log +
                                " --disable-protocol autosar-nm -T fields -e frame.time_epoch -e can.id -e "
                                "can.flags.xtd -e can.flags.rtr -e can.len"
                                " -e data.data > " +
                                fields + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<std::string> expected;
    for (const test::LogCase& c : LogCases()) {
        const CanFrame& f = c.logged.frame;
        char line[128];
        // The time gets nine decimals, the microseconds followed by 000, so 1'500'000 µs prints as
        // 1.500000000. Then come the decimal identifier, the flags as 0 or 1, the length and the
        // data in lowercase hex.
        std::snprintf(line, sizeof line, "%" PRId64 ".%06" PRId64 "000\t%" PRIu32 "\t%d\t%d\t%u\t",
                      c.logged.epochMicros / 1'000'000, c.logged.epochMicros % 1'000'000, f.id, f.extended(),
                      f.remote(), static_cast<unsigned>(f.length));
        std::string row = line;
        // Only the carried bytes are printed as data.
        for (size_t i = 0; i < f.carried; ++i) {
            std::snprintf(line, sizeof line, "%02x", f.data[i]);
            row += line;
        }
        expected.push_back(row);
    }
    std::vector<std::string> rows = test::Lines(test::ReadFileBytes(fields));
    // tshark shows a remote frame's length as zero bytes of data: only the other columns count.
    for (size_t i = 0; i < rows.size() && i < expected.size(); ++i)
        if (LogCases()[i].logged.frame.remote()) rows[i] = rows[i].substr(0, rows[i].rfind('\t') + 1);
    EXPECT_EQ(rows, expected);
}

// Frames on two channels, both directions, every kind a classic bus carries.
std::vector<FrameEvent> TwoChannelFrames() {
    std::vector<FrameEvent> frames = test::LoggedFramesOf(LogCases());
    // Both channels then appear in every file written from these frames.
    for (size_t i = 0; i < frames.size(); ++i) frames[i].channel = i < 3 ? 1 : 2;
    return frames;
}

std::string WrittenFile(const std::string& path, std::string_view formatName, const std::vector<FrameEvent>& frames) {
    FileOutput out(path);
    const std::unique_ptr<LogWriter> writer = FindLogWriteFormat(formatName)->writer(out);
    for (const FrameEvent& logged : frames) writer->Write(logged);
    writer->Finish();
    EXPECT_EQ(out.Close(), "");
    // Returns the path it was given, so a call names and writes a file in one step.
    return path;
}

// What tshark shows of each frame: time, interface, direction (1 received, 0 sent),
// identifier, extended, remote, length, data.
std::vector<std::string> TsharkRows(const std::vector<FrameEvent>& frames, const std::string& interfacePrefix,
                                    int firstInterface) {
    std::vector<std::string> rows;
    for (const FrameEvent& logged : frames) {
        const CanFrame& f = logged.frame;
        char line[160];
        // The interface name is the prefix plus the channel minus 1 plus firstInterface, so
        // channel 2 gives CAN-2 in BLF and can1 in pcapng. A sent frame shows direction 0.
        std::snprintf(line, sizeof line, "%" PRId64 ".%06" PRId64 "000\t%s%d\t%d\t%" PRIu32 "\t%d\t%d\t%u\t",
                      logged.epochMicros / 1'000'000, logged.epochMicros % 1'000'000, interfacePrefix.c_str(),
                      logged.channel - 1 + firstInterface, logged.sent ? 0 : 1, f.id, f.extended(), f.remote(),
                      static_cast<unsigned>(f.length));
        std::string row = line;
        // Unlike the plain candump check above, a remote frame gets no data here.
        for (size_t i = 0; i < f.carried && !f.remote(); ++i) {
            std::snprintf(line, sizeof line, "%02x", f.data[i]);
            row += line;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(IndependentTools, TsharkReadsOurBlfAndPcapngWithIdenticalFramesAndTimes) {
    const std::optional<std::string> tshark = Tool("tshark");
    if (!tshark) GTEST_SKIP() << "tshark is not installed";
    const std::vector<FrameEvent> frames = TwoChannelFrames();
    const struct {
        const char* format;
        const char* interfacePrefix;
        int firstInterface;
    } cases[] = {{"blf", "CAN-", 1}, {"pcapng", "can", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string log = WrittenFile(dir.File(std::string("ours.") + c.format), c.format, frames);
        const std::string fields = dir.File("fields");
        // The start of a BLF file is local time: tshark reads it in the test's UTC.
        const std::string command = *tshark + " -r " + log +
                                    " --disable-protocol autosar-nm -T fields -e frame.time_epoch -e "
                                    "frame.interface_name -e frame.p2p_dir -e can.id -e can.flags.xtd -e "
                                    "can.flags.rtr -e can.len -e data.data > " +
                                    fields + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // One row per frame in written order, so times, interfaces, directions and contents must
        // all match.
        EXPECT_EQ(test::Lines(test::ReadFileBytes(fields)), TsharkRows(frames, c.interfacePrefix, c.firstInterface));
    }
}

TEST_F(IndependentTools, TsharkTurnsOurBlfIntoPcapngWeReadIdentically) {
    const std::optional<std::string> tshark = Tool("tshark");
    if (!tshark) GTEST_SKIP() << "tshark is not installed";
    const std::vector<FrameEvent> frames = TwoChannelFrames();
    const std::string blf = WrittenFile(dir.File("ours.blf"), "blf", frames);
    const std::string theirs = dir.File("theirs.pcapng");
    // tshark rewrites our BLF as pcapng, and our reader must give back exactly the frames written.
    const std::string command = *tshark + " -r " + blf + " -F pcapng -w " + theirs + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const BusLog log = ReadBusLog(theirs);
    EXPECT_EQ(log.problems, std::vector<std::string>{});
    EXPECT_EQ(log.frames, frames);
    // Channels are compared one by one as well, with the index in each failure message.
    for (size_t i = 0; i < log.frames.size() && i < frames.size(); ++i)
        EXPECT_EQ(log.frames[i].channel, frames[i].channel) << i;
}

}  // namespace
}  // namespace tovrin
