// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "log_fixture.h"
#include "logs/asc_log_writer.h"
#include "logs/bus_log.h"
#include "logs/candump_log_writer.h"
#include "logs/csv_log_writer.h"
#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using test::Lines;
using test::LogCase;
using test::LogCases;
using test::Written;

// One written format. It holds a factory for its writer, the reader format that reads it back, the
// LogCase column with its expected line, and the fixed lines written before and after the frames.
struct FormatCase {
    const char* name;
    // Each test calls this to get a writer of its own.
    std::function<std::unique_ptr<LogText>()> make;
    LogFormat format;
    // A pointer to member: c.*line picks that format's column out of a LogCase.
    std::string LogCase::*line;
    std::vector<std::string> before, after;  // the lines around the frame lines
    // False where the written line carries no direction, so reading back gives sent == false for
    // every frame.
    bool keepsDirection;
};

// Lets gtest show the format's name in failure messages, not the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

// Both candump entries build the same writer; the flag picks whether T or R follows each frame,
// matching candump or candumpDirection. ASC has the header lines before the frames and one closing
// line after them. CSV has one header row.
const std::vector<FormatCase>& Formats() {
    static const std::vector<FormatCase> formats = {
        {"Candump",
         [] { return std::make_unique<CandumpLog>(false); },
         LogFormat::Candump,
         &LogCase::candump,
         {},
         {},
         false},
        {"CandumpWithDirection",
         [] { return std::make_unique<CandumpLog>(true); },
         LogFormat::Candump,
         &LogCase::candumpDirection,
         {},
         {},
         true},
        {"Asc",
         [] { return std::make_unique<AscLog>(); },
         LogFormat::Asc,
         &LogCase::asc,
         test::AscHeaderLines(),
         {"End TriggerBlock"},
         true},
        {"Csv",
         [] { return std::make_unique<CsvLog>(); },
         LogFormat::Csv,
         &LogCase::csv,
         {"Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8,Remote"},
         {},
         true},
    };
    return formats;
}

class LogFormats : public test::UtcTest, public ::testing::WithParamInterface<FormatCase> {};

// The expected text is the header lines, then each case's line in this format, then the closing
// lines. Lines drops the line ends, so only the line contents are compared.
TEST_P(LogFormats, WriteEachFrameAsItsLine) {
    const FormatCase& f = GetParam();
    std::vector<std::string> expected = f.before;
    for (const LogCase& c : LogCases()) expected.push_back(c.*f.line);
    expected.insert(expected.end(), f.after.begin(), f.after.end());
    EXPECT_EQ(Lines(Written(*f.make(), test::LoggedFramesOf(LogCases()))), expected);
}

// A round trip: what each writer writes, its reader must give back with no problem and no error.
TEST_P(LogFormats, ReadBackTheFramesTheyWrote) {
    const FormatCase& f = GetParam();
    std::istringstream in(Written(*f.make(), test::LoggedFramesOf(LogCases())));
    const BusLog log = ReadBusLog(in, f.format, "bus");
    EXPECT_EQ(log.problems, std::vector<std::string>{});
    EXPECT_EQ(log.error, "");
    std::vector<FrameEvent> expected = test::LoggedFramesOf(LogCases());
    // The plain candump line has no T or R, so the sent frames come back as received.
    if (!f.keepsDirection)
        for (FrameEvent& frame : expected) frame.sent = false;  // plain lines: every frame reads as received
    EXPECT_EQ(log.frames, expected);
}

// Length codes 9..F on a classic frame still carry at most eight bytes. Both the data frame (13
// with eight bytes) and the remote frame (15) must keep their codes through writing and reading.
// On failure the written text is printed.
TEST_P(LogFormats, KeepALengthCodeAboveEightWithItsEightBytes) {
    using enum FrameFormat;
    using enum FrameType;
    const std::vector<FrameEvent> frames = {
        test::Logged(test::T0, 0x123, Standard, Data, 13, {1, 2, 3, 4, 5, 6, 7, 8}, true),
        test::Logged(test::T0 + 1, 0x18FF0001, Extended, Remote, 15, {}, true)};
    const std::string text = Written(*GetParam().make(), frames);
    std::istringstream in(text);
    const BusLog log = ReadBusLog(in, GetParam().format, "bus");
    EXPECT_EQ(log.problems, std::vector<std::string>{});
    std::vector<FrameEvent> expected = frames;
    if (!GetParam().keepsDirection)
        for (FrameEvent& frame : expected) frame.sent = false;
    EXPECT_EQ(log.frames, expected) << text;
}

// Only the opening and closing text is written. Reading them must give no frames, and the header
// lines must not count as unread lines.
TEST_P(LogFormats, AnEmptyLogReadsAsNoFrames) {
    const std::unique_ptr<LogText> text = GetParam().make();
    std::istringstream in(Written(*text, {}));
    const BusLog log = ReadBusLog(in, GetParam().format, "bus");
    EXPECT_TRUE(log.frames.empty());
    EXPECT_EQ(log.unreadLines, 0u);
}

// Runs each TEST_P once for each of the four formats.
INSTANTIATE_TEST_SUITE_P(Each, LogFormats, ::testing::ValuesIn(Formats()), test::CaseName());

}  // namespace
}  // namespace tovrin
