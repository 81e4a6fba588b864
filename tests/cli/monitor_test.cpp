// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "logs/bus_log.h"
#include "records/record_files.h"
#include "records/record_text_file.h"
#include "signals_fixture.h"
#include "sim/converter_model.h"
#include "sim/pseudo_terminal.h"
#include "sim/virtual_converter.h"
#include "support/can_frames.h"
#include "support/temp_dir.h"
#include "support/workbook_reader.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Pairs a frame with the packet form the simulated converter encodes it in, so one stream
// exercises both forms.
struct BusFrame {
    CanFrame frame;
    sim::PacketForm form;
};

BusFrame Frame(uint32_t id, FrameFormat format, FrameType type, std::vector<uint8_t> data, sim::PacketForm form) {
    return {test::MakeFrame(id, format, type, data), form};
}

// Both packet forms the converter uses, standard and extended, data and remote.
const std::vector<BusFrame>& BusFrames() {
    static const std::vector<BusFrame> frames = {
        Frame(0x123, FrameFormat::Standard, FrameType::Data, {0x11, 0x22}, sim::PacketForm::DataPacket),
        Frame(0x18FF0001, FrameFormat::Extended, FrameType::Remote, {}, sim::PacketForm::DataPacket),
        Frame(0xABC, FrameFormat::Extended, FrameType::Data, {1, 2, 3, 4, 5, 6, 7, 8}, sim::PacketForm::FramePacket),
        Frame(0x7FF, FrameFormat::Standard, FrameType::Data, {}, sim::PacketForm::FramePacket),
    };
    return frames;
}

Bytes Stream(const std::vector<BusFrame>& frames, size_t count) {
    Bytes stream;
    for (size_t i = 0; i < count; ++i) {
        // Wraps round the list: with four fixture frames a count of 12 sends those four three
        // times over.
        const BusFrame& f = frames[i % frames.size()];
        const Bytes packet = sim::EncodeFrame(f.frame, f.form);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

// Stream(4) sends each of BusFrames once, in order.
Bytes Stream(size_t frames) { return Stream(BusFrames(), frames); }

int64_t NowMicros() {
    // Uses the system clock, not a steady one, because the printed candump and CSV times count
    // from the epoch.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The line with the time at `at` replaced by its shape ("TT:TT:TT:TTT", T for a
// digit), when the time there has that shape; else the line unchanged.
std::string MaskTime(const std::string& line, size_t at, const std::string& shape) {
    // A line too short to hold the shape at `at` comes back unchanged, so it fails the later
    // comparison instead of being read past its end.
    if (line.size() < at + shape.size()) return line;
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = line[at + i];
        // A 'T' needs an ASCII digit and every other shape character must match exactly; the first
        // mismatch returns the line untouched.
        if (shape[i] == 'T' ? (c < '0' || c > '9') : c != shape[i]) return line;
    }
    // The shape itself is written over the time, so "12:34:56:789" at column 18 becomes
    // "TT:TT:TT:TTT" and masked lines compare equal to the expected ones.
    return std::string(line).replace(at, shape.size(), shape);
}

// Each test gets its own temporary working directory and a started virtual converter; before and
// after are set by RunSending and bracket the moment frames were sent.
class Monitor : public ::testing::Test {
protected:
    // The converter runs before any test asks for its DevicePath.
    void SetUp() override { converter.Start(); }

    // Runs monitor with the words, sends `frames` frames of the fixture once it
    // listens, and returns its standard output.
    std::string Run(std::vector<std::string> words, size_t frames) {
        return RunSending(std::move(words), Stream(frames));
    }

    // The same, sending the stream of packets.
    std::string RunSending(std::vector<std::string> words, const Bytes& stream) {
        // "monitor" goes first and "--port <device>" last, so callers pass only the options.
        words.insert(words.begin(), "monitor");
        words.insert(words.end(), {"--port", converter.DevicePath()});
        test::CliRun cli(words, dir.path().string());
        // Frames go out only once the process reports it listens, and `before` is taken after
        // that, so every printed time should fall at or after it.
        EXPECT_TRUE(cli.WaitListening());
        before = NowMicros();
        converter.SendRaw(stream);
        // The words must end the run themselves, as --count does; any text on standard error fails
        // the test.
        EXPECT_EQ(cli.Wait(), 0) << cli.Err();
        after = NowMicros();
        EXPECT_EQ(cli.Err(), "");
        return cli.Out();
    }

    // Checks a candump or CSV time (microseconds since the epoch) against the run.
    void ExpectDuringRun(int64_t micros) const {
        // Both bounds are inclusive and in microseconds since the epoch.
        EXPECT_GE(micros, before);
        EXPECT_LE(micros, after);
    }

    // The same for seconds with six digits of fraction, as a line's first word. Returns
    // what follows that word.
    std::string ExpectStartsDuringRun(const std::string& line) const {
        std::smatch m;
        // The first word must be digits, a dot and exactly six digits, then a space. For example
        // "1700000000.123456 EEC1 ..." is checked as 1700000000123456 µs and "EEC1 ..." is
        // returned.
        if (!std::regex_search(line, m, std::regex(R"(^(\d+)\.(\d{6}) )"))) {
            ADD_FAILURE() << "no time first: " << line;
            return line;
        }
        ExpectDuringRun(std::stoll(m[1]) * 1'000'000 + std::stoll(m[2]));
        return m.suffix();
    }

    // The command's working directory, so relative names such as test.dbc are found there.
    test::TempDir dir;
    sim::VirtualConverter converter;
    // Microsecond bounds of the run, from just before sending to just after the process ended.
    int64_t before = 0, after = 0;
};

// Expected record lines with their times masked. Columns are five spaces apart, identifiers are
// lower case and padded to eight hex digits, and each data byte is followed by a space. The third
// line is split only in the source; its two literals join into one.
const Lines RECORD_LINES = {
    "0     Receive     TT:TT:TT:TTT     Data frame     Standard frame     00000123     2     11 22      ",
    "1     Receive     TT:TT:TT:TTT     Remote frame     Extended frame     18ff0001     0          ",
    "2     Receive     TT:TT:TT:TTT     Data frame     Extended frame     00000abc     8     01 02 03 04 05 06 07 08   "
    "   ",
    "3     Receive     TT:TT:TT:TTT     Data frame     Standard frame     000007ff     0          ",
};

TEST_F(Monitor, RecordsAreTheRecordFileLinesAndTheTextFileGetsThemWithItsHeader) {
    const std::string out = Run({"--count", "4", "--save", dir.File("bus.txt")}, 4);
    Lines lines;
    // The time starts at column 18: "0", five spaces, "Receive" and five more spaces take 1+5+7+5
    // characters.
    for (const std::string& line : test::SplitLines(out)) lines.push_back(MaskTime(line, 18, "TT:TT:TT:TTT"));
    EXPECT_EQ(lines, RECORD_LINES);

    // The saved text file is the header line followed by the very lines printed, each ending with
    // "\r\n".
    std::string saved = RecordHeaderLine(true);
    for (const std::string& line : test::SplitLines(out)) saved += line + "\r\n";
    EXPECT_EQ(test::ReadFileBytes(dir.File("bus.txt")), saved);
}

TEST_F(Monitor, CandumpLinesAndTheLogFileAgree) {
    const std::string out = Run({"--format", "candump", "--count", "4", "--save", dir.File("bus.log")}, 4);
    // A candump log line: "(seconds.micro) tovrin0 frame", with tovrin0 as the interface name.
    const std::regex line(R"(\((\d+)\.(\d{6})\) tovrin0 (.*))");
    Lines frames;
    for (const std::string& text : test::SplitLines(out)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        ExpectDuringRun(std::stoll(m[1]) * 1'000'000 + std::stoll(m[2]));
        frames.push_back(m[3]);
    }
    // Standard identifiers print three hex digits and extended ones eight; a remote frame of
    // length 0 prints "#R" with no digit, and an empty data frame prints "7FF#".
    EXPECT_EQ(frames, Lines({"123#1122", "18FF0001#R", "00000ABC#0102030405060708", "7FF#"}));
    // The log file holds byte for byte what was printed.
    EXPECT_EQ(test::ReadFileBytes(dir.File("bus.log")), out);
}

TEST_F(Monitor, SavesTraceAndCaptureFilesWithTheFramesItPrints) {
    // For each trace or capture file, the frames read back from it must equal the frames read from
    // the printed candump text. ReadBusLog gets only the path here, so the reading side goes by
    // the file name.
    for (const std::string name : {"bus.trc", "bus.pcap", "bus.pcapng"}) {
        SCOPED_TRACE(name);
        const std::string out = Run({"--format", "candump-direction", "--count", "4", "--save", dir.File(name)}, 4);
        std::istringstream printed(out);
        const BusLog expected = ReadBusLog(printed, LogFormat::Candump, "printed");
        const BusLog saved = ReadBusLog(dir.File(name));
        // Reading the saved file reported no problem.
        EXPECT_EQ(saved.problems, Lines{});
        ASSERT_EQ(expected.frames.size(), 4u);
        EXPECT_EQ(saved.frames, expected.frames);
    }
}

TEST_F(Monitor, CandumpWithDirectionMarksEveryFrameReceived) {
    const std::string out = Run({"--format", "candump-direction", "--count", "2"}, 2);
    Lines frames;
    // Drops the time, the first word; every frame ends in " R" for received, after the "#R" of the
    // remote frame.
    for (const std::string& line : test::SplitLines(out)) frames.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(frames, Lines({"tovrin0 123#1122 R", "tovrin0 18FF0001#R R"}));
}

TEST_F(Monitor, AscHasItsHeaderFramesFromTheFirstAndItsEnd) {
    const std::string out = Run({"--format", "asc", "--count", "4", "--save", dir.File("bus.asc")}, 4);
    const Lines lines = test::SplitLines(out);
    // Ten lines are expected: the date, three header lines, Begin Triggerblock, four frames and
    // End TriggerBlock.
    ASSERT_EQ(lines.size(), 10u) << out;
    std::smatch date;
    // The date is captured so the Begin Triggerblock line can be checked to repeat it exactly.
    ASSERT_TRUE(
        std::regex_match(lines[0], date, std::regex(R"(date (\w{3} \w{3} \d{2} \d{2}:\d{2}:\d{2}\.\d{3} \d{4}))")))
        << lines[0];
    EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 5),
              Lines({"base hex  timestamps absolute", "internal events logged", "// version 9.0.0",
                     "Begin Triggerblock " + date[1].str()}));
    EXPECT_EQ(lines[5].substr(0, 8), "   0.000") << "the first frame within the date's millisecond";
    Lines frames;
    // The mask is three spaces, one digit and six fraction digits, so a frame 10 s or more after
    // the date would stay unmasked and fail.
    for (size_t i = 5; i < 9; ++i) frames.push_back(MaskTime(lines[i], 0, "   T.TTTTTT"));
    // Extended identifiers end in "x"; "d" or "r" marks data or remote, followed by the length and
    // the bytes.
    EXPECT_EQ(frames, Lines({"   T.TTTTTT 1  123             Rx   d 2 11 22", "   T.TTTTTT 1  18FF0001x       Rx   r 0",
                             "   T.TTTTTT 1  ABCx            Rx   d 8 01 02 03 04 05 06 07 08",
                             "   T.TTTTTT 1  7FF             Rx   d 0"}));
    EXPECT_EQ(lines[9], "End TriggerBlock");
    EXPECT_EQ(test::ReadFileBytes(dir.File("bus.asc")), out);
}

TEST_F(Monitor, CsvRowsAndTheCsvFileAgree) {
    const std::string out = Run({"--format", "csv", "--count", "4", "--save", dir.File("bus.csv")}, 4);
    const Lines lines = test::SplitLines(out);
    ASSERT_EQ(lines.size(), 5u) << out;
    EXPECT_EQ(lines[0], "Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8,Remote");
    Lines rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The first column is the time in microseconds since the epoch; the rest of the row is
        // compared from its first comma on.
        const size_t comma = lines[i].find(',');
        ExpectDuringRun(std::stoll(lines[i].substr(0, comma)));
        rows.push_back(lines[i].substr(comma));
    }
    // The ID column is eight upper-case hex digits in both formats, missing bytes leave their D
    // columns empty, and Remote is true only for the remote frame.
    EXPECT_EQ(rows,
              Lines({",00000123,false,Rx,0,2,11,22,,,,,,,false", ",18FF0001,true,Rx,0,0,,,,,,,,,true",
                     ",00000ABC,true,Rx,0,8,01,02,03,04,05,06,07,08,false", ",000007FF,false,Rx,0,0,,,,,,,,,false"}));
    EXPECT_EQ(test::ReadFileBytes(dir.File("bus.csv")), out);
}

TEST_F(Monitor, WorkbookHoldsTheRecords) {
    const std::string out = Run({"--count", "4", "--save", dir.File("bus.xls")}, 4);
    const test::SheetReadBack sheet = test::ReadWorkbook(dir.File("bus.xls"));
    // Five rows: the column names, then one row per record; the reader's log is shown on failure.
    ASSERT_EQ(sheet.cells.size(), 5u) << sheet.readerLog;
    const auto& names = WorkbookColumnNames(true);
    EXPECT_EQ(sheet.cells[0], std::vector<std::string>(names.begin(), names.end()));
    const std::vector<std::vector<std::string>> expected = {
        {"0", "Receive", "Data frame", "Standard frame", "00000123", "2", "11 22 "},
        {"1", "Receive", "Remote frame", "Extended frame", "18ff0001", "0", ""},
        {"2", "Receive", "Data frame", "Extended frame", "00000abc", "8", "01 02 03 04 05 06 07 08 "},
        {"3", "Receive", "Data frame", "Standard frame", "000007ff", "0", ""},
    };
    for (size_t r = 0; r < expected.size(); ++r) {
        // Each record row has eight cells. The time cell can only be checked for its shape, so it
        // is removed before the exact comparison; the data cell keeps a space after each byte.
        std::vector<std::string> row = sheet.cells[r + 1];
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(MaskTime(row[2], 0, "TT:TT:TT:TTT"), "TT:TT:TT:TTT");
        row.erase(row.begin() + 2);
        EXPECT_EQ(row, expected[r]);
    }
}

// For the signal tests' DBC: messages under an extended and a standard identifier (this
// one multiplexed), an identifier in no DBC, and a remote frame of a known message.
const std::vector<BusFrame>& SignalFrames() {
    static const std::vector<BusFrame> frames = {
        Frame(0x0CF004FE, FrameFormat::Extended, FrameType::Data, {0x00, 0x64, 0x00, 0x10, 0x27, 0x00, 0x03, 0x00},
              sim::PacketForm::DataPacket),
        Frame(0x12C, FrameFormat::Standard, FrameType::Data, {0x02, 0xCD, 0xAB}, sim::PacketForm::FramePacket),
        Frame(0x123, FrameFormat::Standard, FrameType::Data, {0x11, 0x22}, sim::PacketForm::DataPacket),
        Frame(0x0CF004FE, FrameFormat::Extended, FrameType::Remote, {}, sim::PacketForm::FramePacket),
    };
    return frames;
}

TEST_F(Monitor, SignalLinesAreTheDefaultWithADbc) {
    test::WriteFileBytes(dir.File("test.dbc"), test::SIGNALS_DBC);
    // The DBC is written into the working directory and passed by its relative name.
    const std::string out = RunSending({"--dbc", "test.dbc", "--count", "4"}, Stream(SignalFrames(), 4));
    Lines lines;
    // After the time, a decoded frame shows its message name and signals, 0xCD 0xAB giving
    // High=43981 (0xABCD). The identifier in no DBC falls back to its candump frame text, and the
    // remote frame of EEC1 shows only the name.
    for (const std::string& line : test::SplitLines(out)) lines.push_back(ExpectStartsDuringRun(line));
    EXPECT_EQ(lines, Lines({"EEC1 EngSpeed=1250rpm Torque=-25% Gear=\"Drive\"", "Modes Mode=\"High\" High=43981",
                            "123#1122", "EEC1"}));
}

TEST_F(Monitor, JsonObjectsReadBackWithAndWithoutADbc) {
    test::WriteFileBytes(dir.File("test.dbc"), test::SIGNALS_DBC);
    // 217056510 is 0x0CF004FE and 300 is 0x12C; with a DBC every object carries message and
    // signals, null and empty for the unknown 0x123 and empty signals for the remote frame.
    const Lines withDbc = {
        "id=int:217056510 ext=bool:true rtr=bool:false dir=str:rx data=str:0064001027000300 message=str:EEC1 "
        "signals={EngSpeed=int:1250 Torque=int:-25 Gear=int:3}",
        "id=int:300 ext=bool:false rtr=bool:false dir=str:rx data=str:02CDAB message=str:Modes "
        "signals={Mode=int:2 High=int:43981}",
        "id=int:291 ext=bool:false rtr=bool:false dir=str:rx data=str:1122 message=null signals={}",
        "id=int:217056510 ext=bool:true rtr=bool:true dir=str:rx data=str: message=str:EEC1 signals={}",
    };
    // Without a DBC there are no message or signals keys: 291, 419364865, 2748 and 2047 are 0x123,
    // 0x18FF0001, 0xABC and 0x7FF.
    const Lines withoutDbc = {
        "id=int:291 ext=bool:false rtr=bool:false dir=str:rx data=str:1122",
        "id=int:419364865 ext=bool:true rtr=bool:true dir=str:rx data=str:",
        "id=int:2748 ext=bool:true rtr=bool:false dir=str:rx data=str:0102030405060708",
        "id=int:2047 ext=bool:false rtr=bool:false dir=str:rx data=str:",
    };
    // The members refer to the static frame lists and to the locals above, all of which outlive
    // the loop.
    const struct {
        std::vector<std::string> words;
        const std::vector<BusFrame>& frames;
        const Lines& expected;
    } cases[] = {{{"--dbc", "test.dbc", "--format", "json"}, SignalFrames(), withDbc},
                 {{"--format", "json"}, BusFrames(), withoutDbc}};
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"--count", "4"});
        const std::string out = RunSending(words, Stream(c.frames, 4));
        Lines keys;
        for (const std::string& read : test::ReadWithJsonReader(out, dir.path())) {
            std::smatch t;
            // t comes first and is float seconds; the run's bounds are widened by a microsecond at
            // each end to allow for rounding in the float.
            ASSERT_TRUE(std::regex_search(read, t, std::regex(R"(^t=float:(\S+) )"))) << read;
            const double seconds = std::stod(t[1]);
            EXPECT_GE(seconds, (before - 1) / 1e6);
            EXPECT_LE(seconds, (after + 1) / 1e6);
            keys.push_back(t.suffix());
        }
        EXPECT_EQ(keys, c.expected);
    }
}

TEST_F(Monitor, StopsAtTheCountWhenMoreFramesCome) {
    // Twelve frames arrive but only three are printed, because --count ends the run.
    const std::string out = Run({"--format", "candump", "--count", "3"}, 12);
    EXPECT_EQ(test::SplitLines(out).size(), 3u) << out;
}

TEST_F(Monitor, EndsAfterItsSecondsWithoutFrames) {
    const test::CliResult result = test::RunCli(
        {"monitor", "--seconds", "0.3", "--format", "csv", "--port", converter.DevicePath()}, dir.path().string());
    EXPECT_EQ(result.status, 0) << result.err;
    // A run of 0.3 s with no frame still exits 0 and prints the CSV header alone.
    EXPECT_EQ(result.out, "Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8,Remote\n");
}

TEST_F(Monitor, CtrlCFinishesTheOutputAfterItWasFlushedOnTheWay) {
    test::CliRun cli({"monitor", "--format", "asc", "--port", converter.DevicePath()}, dir.path().string());
    ASSERT_TRUE(cli.WaitListening());
    converter.SendRaw(Stream(2));
    // Printed without an exit: the flush timer writes it out.
    const auto deadline = std::chrono::steady_clock::now() + test::CLI_TIMEOUT;
    // Seven lines are five header lines and two frames, all seen before any signal or exit.
    while (test::SplitLines(cli.Out()).size() < 7 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(test::SplitLines(cli.Out()).size(), 7u) << cli.Out();
    cli.Signal(SIGINT);
    ASSERT_EQ(cli.Wait(), 0) << cli.Err();
    const Lines lines = test::SplitLines(cli.Out());
    // Ctrl+C adds only the closing End TriggerBlock line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.back(), "End TriggerBlock");
}

TEST_F(Monitor, APortThatHangsUpEndsWithOneAndKeepsWhatCame) {
    test::CliRun cli({"monitor", "--format", "asc", "--port", converter.DevicePath()}, dir.path().string());
    ASSERT_TRUE(cli.WaitListening());
    // Six lines, the five header lines and one frame, are awaited before the device goes away.
    converter.SendRaw(Stream(1));
    const auto deadline = std::chrono::steady_clock::now() + test::CLI_TIMEOUT;
    while (test::SplitLines(cli.Out()).size() < 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    converter.Vanish();
    // A vanished port exits with 1 and a single error line, yet the output is still closed with
    // End TriggerBlock.
    EXPECT_EQ(cli.Wait(), 1);
    const Lines errors = test::SplitLines(cli.Err());
    ASSERT_EQ(errors.size(), 1u) << cli.Err();
    EXPECT_EQ(errors[0], "tovrin-cli: " + converter.DevicePath() +
                             ": the device is gone (unplugged?); reconnect the converter and run the command again");
    const Lines lines = test::SplitLines(cli.Out());
    ASSERT_EQ(lines.size(), 7u) << cli.Out();
    EXPECT_EQ(lines.back(), "End TriggerBlock");
}

TEST_F(Monitor, SeesOnlyWhatStartAndReceiveIdsLetThrough) {
    const std::string port = converter.DevicePath();
    const std::string where = dir.path().string();
    // The filter and mask pass standard identifiers whose bits under 0x700 equal 0x100; 0x223 &
    // 0x700 is 0x200, so only 0x123 survives both this and receive-ids.
    ASSERT_EQ(
        test::RunCli({"start", "--type", "std", "--filter", "100", "--mask", "700", "--port", port}, where).status, 0);
    ASSERT_EQ(test::RunCli({"receive-ids", "123", "223", "--port", port}, where).status, 0);

    test::CliRun cli({"monitor", "--format", "candump", "--count", "2", "--port", port}, where);
    ASSERT_TRUE(cli.WaitListening());
    sim::TrafficPlan plan;  // identifiers 123 .. 223 in turn, twice: the mask holds back 223
    plan.firstId = 0x123;
    // 0x223 - 0x123 + 1 = 0x101 identifiers, each sent twice; length 0 makes each frame print as
    // "123#".
    plan.idCount = 0x101;
    plan.count = 2 * 0x101;
    plan.length = 0;
    converter.Generate(plan);
    ASSERT_EQ(cli.Wait(), 0) << cli.Err();
    Lines frames;
    for (const std::string& line : test::SplitLines(cli.Out())) frames.push_back(line.substr(line.find(' ') + 1));
    // Drops the time, the first word.
    EXPECT_EQ(frames, Lines({"tovrin0 123#", "tovrin0 123#"}));
}

// The frame part of candump lines: "123#1122".
Lines CandumpFrames(const std::string& out) {
    Lines frames;
    // Takes the last word, which in plain candump lines is the frame; lines with a direction word
    // would yield that word instead.
    for (const std::string& line : test::SplitLines(out)) frames.push_back(line.substr(line.rfind(' ') + 1));
    return frames;
}

// In loop-back mode the converter hands every frame it sends back as received: a
// request and its answer, seen by the one run that sent it.
TEST_F(Monitor, SendsOnceListeningAndSeesTheAnswer) {
    const std::string port = converter.DevicePath();
    // The loop-back mode set by start stays in the converter for the monitor runs that follow.
    ASSERT_EQ(test::RunCli({"start", "--mode", "loopback", "--port", port}, dir.path()).status, 0);
    // Both frames are sent once; each comes back as received, so --count 2 ends the run.
    const test::CliResult once = test::RunCli(
        {"monitor", "--format", "candump", "--count", "2", "--send", "123#1122", "18FF0001#R", "--port", port},
        dir.path());
    ASSERT_EQ(once.status, 0) << once.err;
    EXPECT_EQ(CandumpFrames(once.out), Lines({"123#1122", "18FF0001#R"}));

    // With --every the list is sent again in turn, and --count 5 stops after the fifth frame: 123,
    // 456, 123, 456, 123.
    const test::CliResult repeated = test::RunCli({"monitor", "--format", "candump", "--count", "5", "--send", "123#11",
                                                   "456#22", "--every", "10", "--port", port},
                                                  dir.path());
    ASSERT_EQ(repeated.status, 0) << repeated.err;
    EXPECT_EQ(CandumpFrames(repeated.out), Lines({"123#11", "456#22", "123#11", "456#22", "123#11"}));
}

// A person at a terminal is told the monitor still waits; a script's error file stays empty.
TEST(MonitorWaiting, SaysSoOnATerminalOnly) {
    // Each run has its own directory and quiet port, so the two can run at the same time.
    test::TempDir dir1, dir2;
    sim::PseudoTerminal quietPort1, quietPort2, terminal;
    // 3.5 s leaves room for the notice after 3 s of silence and ends before a second 3 s would
    // pass.
    test::CliRun onTerminal({"monitor", "--seconds", "3.5", "--port", quietPort1.SlavePath()}, dir1.path().string(),
                            test::CliStreams::ErrorsTo(terminal.SlavePath()));
    test::CliRun inFile({"monitor", "--seconds", "3.5", "--port", quietPort2.SlavePath()}, dir2.path().string());
    EXPECT_EQ(onTerminal.Wait(), 0);
    EXPECT_EQ(inFile.Wait(), 0);
    std::string said;
    for (const uint8_t byte : test::ReadAvailable(terminal))
        if (byte != '\r') said += static_cast<char>(byte);
    // The run gives no --baud, so the notice names 2000000 baud.
    EXPECT_EQ(said, "tovrin-cli: no frame for 3 s; still listening on " + quietPort1.SlavePath() +
                        " at 2000000 baud (is the converter started? Ctrl+C ends)\n");
    EXPECT_EQ(inFile.Err(), "");
    EXPECT_EQ(onTerminal.Out(), "");
}

}  // namespace
}  // namespace tovrin
