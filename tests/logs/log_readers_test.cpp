// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "log_fixture.h"
#include "logs/bus_log.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using enum FrameFormat;
using enum FrameType;
using test::Logged;

constexpr char CSV_HEADER[] = "Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8,Remote\n";

// Reads from memory under the name "bus", so each problem starts "bus:LINE: ".
BusLog Read(LogFormat format, const std::string& text) {
    std::istringstream in(text);
    return ReadBusLog(in, format, "bus");
}

// A line that cannot be read: the reason is told with the file and the line.
struct ProblemCase {
    const char* name;
    LogFormat format;
    // One line without its line end; the test adds it.
    std::string line;
    // The message as it follows the "bus:LINE: " prefix.
    std::string problem;
};

void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

// One case for each reason a line is refused. The terminal control case expects the escape byte
// shown as the four characters \x1B, so bytes from the file are not echoed raw into the message.
// R9 is refused here, while a length code after _ on eight bytes or on R8 is read; see
// ForeignCases. The error frame case is refused because its identifier, 20000080, is at or above
// 20000000.
const std::vector<ProblemCase>& ProblemCases() {
    using enum LogFormat;
    // Built once; ValuesIn copies the cases out when the suite is instantiated.
    static const std::vector<ProblemCase> cases = {
        {"CandumpNoTime", Candump, "can0 123#11", "a candump line starts with its time, (SECONDS.MICROSECONDS)"},
        {"CandumpBadTime", Candump, "(12:00) can0 123#11",
         "a candump line starts with its time, (SECONDS.MICROSECONDS)"},
        {"CandumpNoFrame", Candump, "(1.000000) can0", "an interface name and a frame should follow the time"},
        {"CandumpTooMuch", Candump, "(1.000000) can0 123#11 R extra",
         "more than a frame and its direction after the interface name"},
        {"CandumpFd", Candump, "(1.000000) can0 123##1AABBCC",
         "frame \"123##1AABBCC\": a CAN FD frame; the converter carries classic frames only"},
        {"CandumpErrorFrame", Candump, "(1.000000) can0 20000080#0000000000000000",
         "frame \"20000080#0000000000000000\": an error frame (identifier 20000000 and above), not a data or remote "
         "frame"},
        {"CandumpOddDigits", Candump, "(1.000000) can0 123#112",
         "frame \"123#112\": data are pairs of hexadecimal digits"},
        {"CandumpNineBytes", Candump, "(1.000000) can0 123#112233445566778899",
         "frame \"123#112233445566778899\": at most 8 data bytes"},
        {"CandumpWideStandard", Candump, "(1.000000) can0 800#11",
         "frame \"800#11\": a standard identifier is at most 7FF"},
        {"CandumpFiveDigits", Candump, "(1.000000) can0 12345#11",
         "frame \"12345#11\": the identifier takes 1 to 3 hexadecimal digits (standard) or 8 (extended)"},
        {"CandumpRemoteLength", Candump, "(1.000000) can0 123#R9",
         "frame \"123#R9\": a remote frame's length is one digit 0..8"},
        {"CandumpLengthCodeAfterFewBytes", Candump, "(1.000000) can0 123#1122_D",
         "frame \"123#1122_D\": a length code after _ follows eight bytes"},
        {"CandumpLengthCodeEight", Candump, "(1.000000) can0 123#1122334455667788_8",
         "frame \"123#1122334455667788_8\": the length code after _ is one digit 9..F"},
        {"CandumpDirection", Candump, "(1.000000) can0 123#11 X",
         "the direction is T (sent) or R (received), not \"X\""},
        {"CandumpTerminalControl", Candump, "(1.000000) can0 \x1b[2J#11",
         "frame \"\\x1B[2J#11\": the identifier takes 1 to 3 hexadecimal digits (standard) or 8 (extended)"},
        {"AscErrorFrame", Asc, "   1.000000 1  ErrorFrame", "an error frame, not a data or remote frame"},
        {"AscFdChannelErrorFrame", Asc,
         "   1.000000 CANFD   1 Rx ErrorFrame                                   0 0 0  0 0 0 0 0 0 0 0 0",
         "an error frame, not a data or remote frame"},
        {"AscStatistics", Asc, "   1.000000 1  Statistic: D 0 R 0 XD 0 XR 0 E 0 O 0 B 0.00%",
         "a statistics line, not a frame"},
        {"AscTransportEvent", Asc, "   1.000000 J1939TP FEE3p 6 0 0 - Rx d 23 01 02 03",
         "a transport-protocol event, not a frame"},
        {"AscStatus", Asc, "   1.000000 CAN 1 Status:chip status error active", "an event, not a frame: \"CAN\""},
        {"AscFdFrame", Asc,
         "   0.003877 CANFD   1 Rx        123                                   1 0 9 10 AA BB CC DD EE FF 00 11 22 33 "
         "  130000  130     3000 0 0 0 0 0",
         "a CAN FD frame; the converter carries classic frames only"},
        {"AscShortData", Asc, "   1.000000 1  123             Rx   d 8 01 02",
         "the length is 8 but data byte 3 is missing or not a byte"},
        {"AscNoLength", Asc, "   1.000000 1  123             Rx   d", "the data length is missing"},
        {"AscLengthCodeAboveF", Asc, "   1.000000 1  123             Rx   d 10 01 02 03 04 05 06 07 08",
         "a data length code above F"},
        {"AscLengthCodeWithSevenBytes", Asc, "   1.000000 1  123             Rx   d 9 01 02 03 04 05 06 07",
         "the length is 9 but data byte 8 is missing or not a byte"},
        {"AscNoType", Asc, "   1.000000 1  123             Rx   q 1 01",
         "expected d (data frame) or r (remote frame) after the identifier and direction"},
        {"AscWideStandard", Asc, "   1.000000 1  800             Rx   d 0",
         "not a frame: \"800\": a standard identifier is at most 7FF"},
        {"AscNotAnIdentifier", Asc, "   1.000000 1  12G             Rx   d 0",
         "not a frame: \"12G\": the identifier is not a number"},
        {"AscBadDate", Asc, "date someday", "the date \"someday\" is not understood; times count from 0"},
        {"AscBadBase", Asc, "base oct  timestamps absolute", "expected \"base hex|dec  timestamps absolute|relative\""},
        {"AscStranger", Asc, "hello there", "neither a header line nor an event: \"hello\" is not a time"},
        {"CsvFewCells", Csv, "1,123,false,Rx,0,0", "6 cells where the header names 15"},
        {"CsvTime", Csv, "1.5,00000123,false,Rx,0,0,,,,,,,,,false",
         "the time stamp \"1.5\" is not a number of microseconds"},
        {"CsvExtended", Csv, "1,00000123,yes,Rx,0,0,,,,,,,,,false", "Extended is true or false, not \"yes\""},
        {"CsvWideStandard", Csv, "1,00000800,false,Rx,0,0,,,,,,,,,false",
         "the identifier \"00000800\": a standard identifier is at most 7FF"},
        {"CsvDirection", Csv, "1,00000123,false,In,0,0,,,,,,,,,false", "Dir is Rx or Tx, not \"In\""},
        {"CsvLength", Csv, "1,00000123,false,Rx,0,16,,,,,,,,,false", "LEN is 0 to 15, not \"16\""},
        {"CsvLengthCodeWithFewBytes", Csv, "1,00000123,false,Rx,0,9,11,22,,,,,,,false",
         "LEN is 9 but the row has 2 data bytes"},
        {"CsvFewerBytes", Csv, "1,00000123,false,Rx,0,3,11,22,,,,,,,false", "LEN is 3 but the row has 2 data bytes"},
        {"CsvGap", Csv, "1,00000123,false,Rx,0,2,11,,33,,,,,,false", "a data byte after an empty data cell"},
        {"CsvByte", Csv, "1,00000123,false,Rx,0,1,1G,,,,,,,,false", "D1 is not a hexadecimal byte: \"1G\""},
        {"CsvRemoteWithData", Csv, "1,00000123,false,Rx,0,1,11,,,,,,,,true", "a remote frame with data bytes"},
        {"CsvRemoteFlag", Csv, "1,00000123,false,Rx,0,0,,,,,,,,,maybe", "Remote is true or false, not \"maybe\""},
    };
    return cases;
}

class LineProblems : public ::testing::TestWithParam<ProblemCase> {};

// Each bad line is followed by one good line. The test checks that the bad line gives exactly one
// problem naming file and line, counts as one unread line, and does not stop the good frame from
// being read.
TEST_P(LineProblems, NameTheFileTheLineAndTheReasonAndTheRestIsRead) {
    const ProblemCase& c = GetParam();
    const bool csv = c.format == LogFormat::Csv;
    // A zero-length data frame with identifier 456 in the case's format; its id shows that reading
    // went on past the bad line.
    const std::string good = csv                          ? "1,00000456,false,Rx,0,0,,,,,,,,,false"
                             : c.format == LogFormat::Asc ? "   1.000000 1  456             Rx   d 0"
                                                          : "(1.000000) can0 456#";
    // CSV_HEADER and "" are both plain character arrays, so the choice between them is made before
    // the + with c.line builds a std::string.
    const BusLog log = Read(c.format, (csv ? CSV_HEADER : "") + c.line + "\n" + good + "\n");
    const std::string number = csv ? "2" : "1";
    EXPECT_EQ(log.problems, std::vector<std::string>{"bus:" + number + ": " + c.problem});
    EXPECT_EQ(log.unreadLines, 1u);
    // ASSERT stops the test here, so frames[0] is never read from an empty vector.
    ASSERT_EQ(log.frames.size(), 1u);
    EXPECT_EQ(log.frames[0].frame.id, 0x456u);
}

INSTANTIATE_TEST_SUITE_P(Each, LineProblems, ::testing::ValuesIn(ProblemCases()), test::CaseName());

// Lines written by other programs, or in forms Tovrin does not write, that hold frames.
struct ForeignCase {
    const char* name;
    LogFormat format;
    // The whole text of the log, line ends included.
    std::string text;
    // The frames the text must give, in file order, with no problems.
    std::vector<FrameEvent> frames;
};

void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }

const std::vector<ForeignCase>& ForeignCases() {
    using enum LogFormat;
    // Fri Dec 11 14:03:27 2026 UTC, and two o'clock in the afternoon of that day.
    constexpr int64_t DATE = 1796997807'000000;
    // Other cases here: a remote "r" without a length reads as length 0; text after the data bytes
    // is ignored; CRLF line ends are taken; each ASC date line resets the base for the frames
    // after it; "d D" and the CAN FD form's "f" read as length codes 13 and 15.
    static const std::vector<ForeignCase> cases = {
        {"CandumpFromCanUtils",
         Candump,
         "(1700000000.123456) can0 123#DEADBEEF\r\n(1700000000.200000) vcan1 1FFFFFFF#R\n"
         "(0.000001) can0 7FF#R8 T\n(1.5) can0 001#11.22\n",
         {Logged(1700000000'123456, 0x123, Standard, Data, 4, {0xDE, 0xAD, 0xBE, 0xEF}, false),
          Logged(1700000000'200000, 0x1FFFFFFF, Extended, Remote, 0, {}, false),
          Logged(1, 0x7FF, Standard, Remote, 8, {}, true),
          Logged(1'500000, 0x001, Standard, Data, 2, {0x11, 0x22}, false)}},
        {"AscFromTheCandumpConverter",
         Asc,
         "date Fri Dec 11 14:03:27 2026\nbase hex  timestamps absolute\nno internal events logged\n"
         "   0.000000 1  123             Rx   d 2 11 22\n   0.001234 1  18FF0001x       Tx   r 3\n"
         "   0.0020 2  7FF             Rx   d 0\n   0.002077 1  123             Rx   r\n",
         {Logged(DATE, 0x123, Standard, Data, 2, {0x11, 0x22}, false),
          Logged(DATE + 1234, 0x18FF0001, Extended, Remote, 3, {}, true),
          Logged(DATE + 2000, 0x7FF, Standard, Data, 0, {}, false),
          Logged(DATE + 2077, 0x123, Standard, Remote, 0, {}, false)}},
        {"AscInTheCanFdLineForm",
         Asc,
         "date Fri Dec 11 14:03:27 2026\n"
         "   0.000000 CANFD   1 Rx        123                                   0 0 2  2 11 22   130000  130        0 "
         "0 0 0 0 0\n"
         "   0.001234 CANFD   1 Tx   18FF0001x                                  0 0 3  0   130000  130       10 0 0 "
         "0 0 0\n"
         "   0.002000 CANFD   1 Rx        456 EngineData                        0 0 1  1 FF   130000  130        0 0 "
         "0 0 0 0\n",
         {Logged(DATE, 0x123, Standard, Data, 2, {0x11, 0x22}, false),
          Logged(DATE + 1234, 0x18FF0001, Extended, Remote, 3, {}, true),
          Logged(DATE + 2000, 0x456, Standard, Data, 1, {0xFF}, false)}},
        {"AscDecimalRelativeTwelveHourClock",
         Asc,
         "date Fri Dec 11 02:03:27.500 pm 2026\r\nbase dec  timestamps relative\r\n"
         "Begin Triggerblock Fri Dec 11 02:03:27.500 pm 2026\r\n   0.000000 Start of measurement\r\n"
         "   0.100000 1  291             Rx   d 2 17 255  Length = 228000 BitCount = 117 ID = 291\r\n"
         "   0.250000 1  2047x           Tx   d 1 0\r\nEnd TriggerBlock\r\n",
         {Logged(DATE + 500000 + 100000, 0x123, Standard, Data, 2, {0x11, 0xFF}, false),
          Logged(DATE + 500000 + 350000, 0x7FF, Extended, Data, 1, {0x00}, true)}},
        {"AscWithoutDateOrDirection",
         Asc,
         "   1.5 1  123  d 1 AB\n",
         {Logged(1'500000, 0x123, Standard, Data, 1, {0xAB}, false)}},
        {"ClassicLengthCodesAboveEightCarryEightBytes",
         Candump,
         "(1.000000) can0 123#1122334455667788_D\n(2.000000) can0 123#R8_D T\n(3.000000) can0 123#R8_9\n",
         {Logged(1'000000, 0x123, Standard, Data, 13, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, false),
          Logged(2'000000, 0x123, Standard, Remote, 13, {}, true),
          Logged(3'000000, 0x123, Standard, Remote, 9, {}, false)}},
        {"AscClassicLengthCodesAboveEight",
         Asc,
         "   1.000000 1 3FF Tx d D 55 AA 01 02 03 04 05 06\n"
         "   2.000000 CANFD   1 Rx        123                                   0 0 f  8 01 02 03 04 05 06 07 08   "
         "130000  130        0 0 0 0 0 0\n",
         {Logged(1'000000, 0x3FF, Standard, Data, 13, {0x55, 0xAA, 1, 2, 3, 4, 5, 6}, true),
          Logged(2'000000, 0x123, Standard, Data, 15, {1, 2, 3, 4, 5, 6, 7, 8}, false)}},
        {"AscGermanDateWithPm",
         Asc,
         "date Mi Mai 27 04:09:35.000 pm 2014\n   0.000001 1  1  Rx d 0\n"
         "date Sam Sep 30 15:06:13.191 pm 2017\n   0.000001 1  2  Rx d 0\n"
         "date Di Dez 01 12:00:00.000 am 2020\n   0.000001 1  3  Rx d 0\n"
         "date Do M\xC3\xA4r 05 12:30:00 pm 2020\n   0.000001 1  4  Rx d 0\n"
         "date Mo Okt 05 00:30:00 am 2020\n   0.000001 1  5  Rx d 0\n",
         {Logged(1401206975'000001, 0x1, Standard, Data, 0, {}, false),
          Logged(1506783973'191001, 0x2, Standard, Data, 0, {}, false),
          Logged(1606780800'000001, 0x3, Standard, Data, 0, {}, false),
          Logged(1583411400'000001, 0x4, Standard, Data, 0, {}, false),
          Logged(1601857800'000001, 0x5, Standard, Data, 0, {}, false)}},
        {"CsvPaddedWithZeros",
         Csv,
         "Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8,Remote\n"
         "5,00000123,false,Tx,0,3,01,02,03,00,00,00,00,00,\n"
         "6,00000124,false,Rx,0,2,00,00,00,00,00,00,00,00,true\n"
         "7,00000125,false,Rx,0,13,01,02,03,04,05,06,07,08,false\n"
         "8,00000126,false,Rx,0,2,,,,,,,,,\n",
         {Logged(5, 0x123, Standard, Data, 3, {1, 2, 3}, true), Logged(6, 0x124, Standard, Remote, 2, {}, false),
          Logged(7, 0x125, Standard, Data, 13, {1, 2, 3, 4, 5, 6, 7, 8}, false),
          Logged(8, 0x126, Standard, Remote, 2, {}, false)}},
        {"CsvWithoutDirection",
         Csv,
         "Time Stamp,ID,Extended,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8\n5,00000123,false,0,1,AB,,,,,,,\n",
         {Logged(5, 0x123, Standard, Data, 1, {0xAB}, false)}},
        {"CsvBeforeTheRemoteColumn",
         Csv,
         "Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8\n"
         "1796997807045123,000007FF,true,Rx,0,4,,,,,,,,\n1796997807045124,00000123,false,Tx,0,0,,,,,,,,\n",
         {Logged(test::T0, 0x7FF, Extended, Remote, 4, {}, false),
          Logged(test::T0 + 1, 0x123, Standard, Data, 0, {}, true)}},
        {"CsvEditedInASpreadsheet",
         Csv,
         "ID,Time Stamp,Remote,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8\n"
         "7ff, 5 ,FALSE,False,Tx,0,2,1,0A,,,,,,\n",
         {Logged(5, 0x7FF, Standard, Data, 2, {0x01, 0x0A}, true)}},
    };
    // More in the CSV cases: LEN 3 keeps three bytes and ignores the zero padding; an empty Remote
    // cell with no data makes a remote frame of that LEN; a missing Dir column reads as received;
    // the spreadsheet row finds columns by header name and takes unpadded lowercase ids, spaces
    // and any case of FALSE.
    return cases;
}

// Runs the foreign-text cases as a parameterised suite; the fixture comes from test::UtcTest.
class ForeignLines : public test::UtcTest, public ::testing::WithParamInterface<ForeignCase> {};

// Accepted only if the text gives no problem at all and exactly the expected frames in order.
TEST_P(ForeignLines, ReadAsTheFramesTheyHold) {
    const BusLog log = Read(GetParam().format, GetParam().text);
    EXPECT_EQ(log.problems, std::vector<std::string>{});
    EXPECT_EQ(log.frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Each, ForeignLines, ::testing::ValuesIn(ForeignCases()), test::CaseName());

TEST(AscTimes, ThatRunPastWhatALogHoldsAreProblemsNotOverflows) {
    const BusLog log = Read(
        LogFormat::Asc, "base hex  timestamps relative\n999999999999.0 1  123 Rx d 0\n999999999999.0 1  124 Rx d 0\n");
    ASSERT_EQ(log.frames.size(), 1u);
    EXPECT_EQ(log.frames[0].epochMicros, 999'999'999'999'000'000);
    EXPECT_EQ(log.problems, std::vector<std::string>{"bus:3: a time later than a log can hold"});
}

// Writes files into a temporary directory; Write returns the full path for ReadBusLog.
class LogFiles : public test::UtcTest {
protected:
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = dir.File(name);
        test::WriteFileBytes(path, bytes);
        return path;
    }

    test::TempDir dir;
};

// The content picks the reader, whatever the name: a byte order mark and a .txt name still read as
// candump. Blank lines before an ASC date line in a .log file still give ASC. A comment line
// starts a .dat file, .ASC is upper case, and a file with no extension holds CSV. The CSV id "106"
// is read as hex 0x106.
TEST_F(LogFiles, TheFirstLineTellsTheFormatBeforeTheName) {
    const struct {
        const char* name;
        std::string text;
        uint32_t id;
    } cases[] = {
        {"bus.log", "(1.000000) can0 101#", 0x101},
        {"bus.txt", "\xEF\xBB\xBF(1.000000) can0 102#", 0x102},
        {"bus.log", "\n\ndate Fri Dec 11 14:03:27 2026\n   1.0 1  103  Rx   d 0", 0x103},
        {"bus.dat", "// made by hand\n   1.0 1  104  Rx   d 0", 0x104},
        {"bus.ASC", "   1.0 1  105  Rx   d 0", 0x105},
        {"bus", "Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8\n1,106,false,Rx,0,0,,,,,,,,", 0x106},
    };
    for (const auto& c : cases) {
        // Each failure then shows which file text it came from.
        SCOPED_TRACE(c.text);
        const BusLog log = ReadBusLog(Write(c.name, c.text));
        EXPECT_EQ(log.error, "");
        EXPECT_EQ(log.problems, std::vector<std::string>{});
        ASSERT_EQ(log.frames.size(), 1u);
        EXPECT_EQ(log.frames[0].frame.id, c.id);
    }
}

// Four ways reading fails before any line: a missing path gives the system's message after the
// path; unknown text, or an empty file whose name gives no format, gives the list of formats read;
// a directory gives the system's message.
TEST_F(LogFiles, AFileThatCannotBeReadSaysWhy) {
    EXPECT_EQ(ReadBusLog(dir.File("missing.log")).error, dir.File("missing.log") + ": No such file or directory");
    const std::string unknown = Write("notes.txt", "shopping list\n");
    EXPECT_EQ(ReadBusLog(unknown).error,
              unknown + ": not a log Tovrin reads (candump, ASC, CSV, TRC, BLF, pcap or pcapng)");
    const std::string empty = Write("empty.dat", "");
    EXPECT_EQ(ReadBusLog(empty).error,
              empty + ": not a log Tovrin reads (candump, ASC, CSV, TRC, BLF, pcap or pcapng)");
    EXPECT_EQ(ReadBusLog(dir.path().string()).error, dir.path().string() + ": Is a directory");
}

TEST_F(LogFiles, ALineWithoutEndIsCutAndReadingGoesOn) {
    const std::string path =
        Write("bus.log", "(1.000000) can0 101#\n" + std::string(200'000, '7') + "\r\n(2.000000) can0 102#\n");
    const BusLog log = ReadBusLog(path);
    EXPECT_EQ(log.problems, std::vector<std::string>{
                                path + ":2: a line longer than 64 KiB, far more than a log line holds; skipped"});
    ASSERT_EQ(log.frames.size(), 2u);
    EXPECT_EQ(log.frames[1].frame.id, 0x102u);
    // Endless bytes without a line end: the first line already says it is no log.
    EXPECT_EQ(ReadBusLog("/dev/zero").error,
              "/dev/zero: not a log Tovrin reads (candump, ASC, CSV, TRC, BLF, pcap or pcapng)");
}

// Unlike empty.dat, which is refused, an empty .log file counts as candump and reads as no frames
// and no error.
TEST_F(LogFiles, AnEmptyLogWithItsExtensionHasNoFrames) {
    const BusLog log = ReadBusLog(Write("empty.log", "\n\n"));
    EXPECT_EQ(log.error, "");
    EXPECT_TRUE(log.frames.empty());
}

TEST_F(LogFiles, ProblemsCountLinesAsAnEditorDoesAndStopBeingListedAfterAHundred) {
    std::string text = "(1.000000) can0 101#\n\nbroken\r\n(2.000000) can0 102#\n";
    for (int i = 0; i < 150; ++i) text += "junk\n";
    text += "(3.000000) can0 103#";  // no line end at the end
    const std::string path = Write("bus.log", text);
    const BusLog log = ReadBusLog(path);
    ASSERT_EQ(log.frames.size(), 3u);
    EXPECT_EQ(log.frames[2].frame.id, 0x103u);
    EXPECT_EQ(log.unreadLines, 151u);
    ASSERT_EQ(log.problems.size(), BUS_LOG_PROBLEMS_KEPT);
    EXPECT_EQ(log.problems[0], path + ":3: a candump line starts with its time, (SECONDS.MICROSECONDS)");
    // Checks only the first path.size() + 3 characters, that is the path and ":5:", so the message
    // text is left unchecked.
    EXPECT_EQ(log.problems[1].substr(0, path.size() + 3), path + ":5:");
}

}  // namespace
}  // namespace tovrin
