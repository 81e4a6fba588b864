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
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::LogCases;

// Where the tool is on the PATH.
std::optional<std::string> Tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::string Written(LogText&& text) { return test::Written(text, test::LoggedFramesOf(LogCases())); }

// The converters keep the gaps between frames but not always the moment of the first:
// times are compared from the first frame on.
std::vector<FrameEvent> FromFirstFrame(std::vector<FrameEvent> frames, bool keepDirection = true) {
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
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::istringstream in(test::ReadFileBytes(dir.File("converted")));
        return ReadBusLog(in, format, "converted");
    }

    test::TempDir dir;
};

TEST_F(IndependentTools, TheCandumpConverterTurnsBothCandumpFormsIntoAscWeRead) {
    const std::optional<std::string> log2asc = Tool("log2asc");
    if (!log2asc) GTEST_SKIP() << "log2asc (can-utils) is not installed";
    for (const bool withDirection : {false, true}) {
        for (const std::string options : {"", " -f"}) {  // -f: the CAN FD line form for classic frames too
            SCOPED_TRACE(std::string(withDirection ? "with" : "without") + " direction, options:" + options);
            const std::string log = dir.File("bus.log");
            test::WriteFileBytes(log, Written(CandumpLog(withDirection)));
            const BusLog asc = Convert(*log2asc + options + " -I " + log + " -O " + dir.File("converted") + " tovrin0",
                                       LogFormat::Asc);
            EXPECT_EQ(asc.problems, std::vector<std::string>{});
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
        std::snprintf(line, sizeof line, "%" PRId64 ".%06" PRId64 "000\t%" PRIu32 "\t%d\t%d\t%u\t",
                      c.logged.epochMicros / 1'000'000, c.logged.epochMicros % 1'000'000, f.id, f.extended(),
                      f.remote(), static_cast<unsigned>(f.length));
        std::string row = line;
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

}  // namespace
}  // namespace tovrin
