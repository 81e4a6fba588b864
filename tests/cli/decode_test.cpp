// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli decode: a log's frames as signal lines and as JSON, whichever format the log is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "signals_fixture.h"
#include "support/temp_dir.h"
#include "support/utc_test.h"

namespace tovrin {
namespace {

using Lines = std::vector<std::string>;

// The same frames in each log format: received and sent, standard and extended,
// multiplexed, 64 bits, a float's NaN and -0, an identifier in no DBC, a remote frame and a
// frame too short for two of its signals.
struct LogFile {
    // File name in the temporary directory. It is passed to decode as the log to read, shown by
    // SCOPED_TRACE when a check fails, and compared with bus.asc to decide whether the JSON lines
    // carry a channel.
    const char* name;
    // Written byte for byte. Every entry holds the same twelve frames in the same order, so one
    // expected list serves every format.
    const char* text;
};
// SetUp writes every entry and the format tests loop over all of them, so a format added here is
// checked by both tests and must match SIGNAL_LINES and JSON_READ frame for frame. The CSV time is
// in microseconds: 1796997807045123 reads as 1796997807.045123.
const LogFile LOGS[] = {
    {"bus.log",
     "(1796997807.045123) tovrin0 0CF004FE#0064001027000300\n"
     "(1796997807.046123) tovrin0 0CF004FE#0000000000000400\n"
     "(1796997807.047123) tovrin0 064#012340F603\n"
     "(1796997807.048123) tovrin0 12C#01AA00\n"
     "(1796997807.049123) tovrin0 12C#02CDAB T\n"
     "(1796997807.050123) tovrin0 00000005#FFFFFFFFFFFFFFFF\n"
     "(1796997807.051123) tovrin0 0C8#0000C07F\n"
     "(1796997807.052123) tovrin0 0C8#0000C03F\n"
     "(1796997807.053123) tovrin0 123#1122\n"
     "(1796997807.054123) tovrin0 0CF004FE#R\n"
     "(1796997807.055123) tovrin0 0CF004FE#0064\n"
     "(1796997807.056123) tovrin0 0C8#00000080\n"},
    {"bus.asc",
     "date Fri Dec 11 14:03:27.045 2026\n"
     "base hex  timestamps absolute\n"
     "internal events logged\n"
     "Begin Triggerblock Fri Dec 11 14:03:27.045 2026\n"
     "   0.000123 1  CF004FEx        Rx   d 8 00 64 00 10 27 00 03 00\n"
     "   0.001123 1  CF004FEx        Rx   d 8 00 00 00 00 00 00 04 00\n"
     "   0.002123 1  64              Rx   d 5 01 23 40 F6 03\n"
     "   0.003123 1  12C             Rx   d 3 01 AA 00\n"
     "   0.004123 1  12C             Tx   d 3 02 CD AB\n"
     "   0.005123 1  5x              Rx   d 8 FF FF FF FF FF FF FF FF\n"
     "   0.006123 1  C8              Rx   d 4 00 00 C0 7F\n"
     "   0.007123 1  C8              Rx   d 4 00 00 C0 3F\n"
     "   0.008123 1  123             Rx   d 2 11 22\n"
     "   0.009123 1  CF004FEx        Rx   r 0\n"
     "   0.010123 1  CF004FEx        Rx   d 2 00 64\n"
     "   0.011123 1  C8              Rx   d 4 00 00 00 80\n"
     "End TriggerBlock\n"},
    {"bus.csv",
     "Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8,Remote\n"
     "1796997807045123,0CF004FE,true,Rx,0,8,00,64,00,10,27,00,03,00,false\n"
     "1796997807046123,0CF004FE,true,Rx,0,8,00,00,00,00,00,00,04,00,false\n"
     "1796997807047123,00000064,false,Rx,0,5,01,23,40,F6,03,,,,false\n"
     "1796997807048123,0000012C,false,Rx,0,3,01,AA,00,,,,,,false\n"
     "1796997807049123,0000012C,false,Tx,0,3,02,CD,AB,,,,,,false\n"
     "1796997807050123,00000005,true,Rx,0,8,FF,FF,FF,FF,FF,FF,FF,FF,false\n"
     "1796997807051123,000000C8,false,Rx,0,4,00,00,C0,7F,,,,,false\n"
     "1796997807052123,000000C8,false,Rx,0,4,00,00,C0,3F,,,,,false\n"
     "1796997807053123,00000123,false,Rx,0,2,11,22,,,,,,,false\n"
     "1796997807054123,0CF004FE,true,Rx,0,0,,,,,,,,,true\n"
     "1796997807055123,0CF004FE,true,Rx,0,2,00,64,,,,,,,false\n"
     "1796997807056123,000000C8,false,Rx,0,4,00,00,00,80,,,,,false\n"},
};

// One line per frame in log order. Each line is the time with six decimals, the message name, then
// name=value with its unit appended. Text values are quoted with backslash escapes, and a unit
// holding a space is quoted too. The frame of no message prints as id#data, and the remote frame
// prints the name alone. The two-byte EEC1 frame keeps only Torque, and the 64-bit counter prints
// all of its bits unsigned.
const Lines SIGNAL_LINES = {
    "1796997807.045123 EEC1 EngSpeed=1250rpm Torque=-25% Gear=\"Drive\"",
    "1796997807.046123 EEC1 EngSpeed=0rpm Torque=-125% Gear=\"Say \\\"hi\\\"\\nnow\"",
    "1796997807.047123 Climate Flow=4660\"l min\" Temp=-45\u00B0C Fan=0.3",
    "1796997807.048123 Modes Mode=\"Low\" Low=170",
    "1796997807.049123 Modes Mode=\"High\" High=43981",
    "1796997807.050123 Counter Count=18446744073709551615",
    "1796997807.051123 Level Ratio=nan",
    "1796997807.052123 Level Ratio=1.5",
    "1796997807.053123 123#1122",
    "1796997807.054123 EEC1",
    "1796997807.055123 EEC1 Torque=-25%",
    "1796997807.056123 Level Ratio=-0",
};

// As a JSON reader reads the objects: 0.1 x 3 is 0.3, 64 bits stay whole, NaN is null
// and a float's -0 keeps its sign.
const Lines JSON_READ = {
    "t=float:1796997807.045123 id=int:217056510 ext=bool:true rtr=bool:false dir=str:rx data=str:0064001027000300 "
    "message=str:EEC1 signals={EngSpeed=int:1250 Torque=int:-25 Gear=int:3}",
    "t=float:1796997807.046123 id=int:217056510 ext=bool:true rtr=bool:false dir=str:rx data=str:0000000000000400 "
    "message=str:EEC1 signals={EngSpeed=int:0 Torque=int:-125 Gear=int:4}",
    "t=float:1796997807.047123 id=int:100 ext=bool:false rtr=bool:false dir=str:rx data=str:012340F603 "
    "message=str:Climate signals={Flow=int:4660 Temp=int:-45 Fan=float:0.3}",
    "t=float:1796997807.048123 id=int:300 ext=bool:false rtr=bool:false dir=str:rx data=str:01AA00 "
    "message=str:Modes signals={Mode=int:1 Low=int:170}",
    "t=float:1796997807.049123 id=int:300 ext=bool:false rtr=bool:false dir=str:tx data=str:02CDAB "
    "message=str:Modes signals={Mode=int:2 High=int:43981}",
    "t=float:1796997807.050123 id=int:5 ext=bool:true rtr=bool:false dir=str:rx data=str:FFFFFFFFFFFFFFFF "
    "message=str:Counter signals={Count=int:18446744073709551615}",
    "t=float:1796997807.051123 id=int:200 ext=bool:false rtr=bool:false dir=str:rx data=str:0000C07F "
    "message=str:Level signals={Ratio=null}",
    "t=float:1796997807.052123 id=int:200 ext=bool:false rtr=bool:false dir=str:rx data=str:0000C03F "
    "message=str:Level signals={Ratio=float:1.5}",
    "t=float:1796997807.053123 id=int:291 ext=bool:false rtr=bool:false dir=str:rx data=str:1122 "
    "message=null signals={}",
    "t=float:1796997807.054123 id=int:217056510 ext=bool:true rtr=bool:true dir=str:rx data=str: "
    "message=str:EEC1 signals={}",
    "t=float:1796997807.055123 id=int:217056510 ext=bool:true rtr=bool:false dir=str:rx data=str:0064 "
    "message=str:EEC1 signals={Torque=int:-25}",
    "t=float:1796997807.056123 id=int:200 ext=bool:false rtr=bool:false dir=str:rx data=str:00000080 "
    "message=str:Level signals={Ratio=float:-0.0}",
};

// Each test gets a fresh directory holding test.dbc and the three logs.
class Decode : public test::UtcTest {  // ASC times count from a local date
protected:
    // The base SetUp still has to run, since overriding replaces it; otherwise whatever UtcTest
    // prepares for the ASC dates would be skipped.
    void SetUp() override {
        UtcTest::SetUp();
        // SIGNALS_DBC holds the messages the expected lines name; identifier 123 is in none of
        // them.
        test::WriteFileBytes(dir.File("test.dbc"), test::SIGNALS_DBC);
        for (const LogFile& log : LOGS) test::WriteFileBytes(dir.File(log.name), log.text);
    }

    // Runs tovrin-cli from the temporary directory, which is where the relative file names in the
    // words are found. It returns standard output. A nonzero status or any text on standard error
    // fails the test but does not stop it, so the caller's own comparison still reports too.
    std::string Run(const std::vector<std::string>& words) {
        const test::CliResult result = test::RunCli(words, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return result.out;
    }

    test::TempDir dir;
};

// Text output is byte-identical across candump, ASC and CSV logs, so each reader must yield the
// same times, identifiers, remote flags and data bytes.
TEST_F(Decode, EveryLogFormatGivesTheSameSignalLines) {
    for (const LogFile& log : LOGS) {
        SCOPED_TRACE(log.name);
        EXPECT_EQ(test::SplitLines(Run({"decode", "--dbc", "test.dbc", log.name})), SIGNAL_LINES);
    }
}

// An ASC log names each frame's channel; the others do not.
Lines WithChannel(Lines lines, bool channel) {
    // The key goes just before data so the expected line keeps the reader's key order. Every
    // JSON_READ line holds data=str:, so find always succeeds there.
    if (!channel) return lines;
    for (std::string& line : lines) line.insert(line.find(" data=str:"), " channel=int:1");
    return lines;
}

// The reader renders each object as key=type:value, so the comparison checks types as well as
// values. Identifiers are decimal: 0CF004FE becomes 217056510 and 12C becomes 300. The ASC lines
// additionally expect channel=int:1, taken from the channel column of each frame line.
TEST_F(Decode, JsonReadsBackKeyByKey) {
    for (const LogFile& log : LOGS) {
        SCOPED_TRACE(log.name);
        const std::string out = Run({"decode", "--dbc", "test.dbc", log.name, "--format", "json"});
        EXPECT_EQ(test::ReadWithJsonReader(out, dir.path()),
                  WithChannel(JSON_READ, log.name == std::string("bus.asc")));
    }
}

// Without --dbc each object ends where JSON_READ has message=, so each expected line is that entry
// cut at " message=". Only bus.log is used, so no channel key arises.
TEST_F(Decode, JsonWithoutDbcHoldsTheFrameKeysAlone) {
    const std::string out = Run({"decode", "bus.log", "--format", "json"});
    const Lines read = test::ReadWithJsonReader(out, dir.path());
    // Equal sizes keep JSON_READ[i] in range in the loop below.
    ASSERT_EQ(read.size(), JSON_READ.size());
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], JSON_READ[i].substr(0, JSON_READ[i].find(" message=")));
}

// A second file: a clash with the first file's identifier 100, a signal that cannot be
// read, and bytes that would clear a terminal.
constexpr char SECOND_DBC[] =
    "BO_ 100 Other: 2 X\n"
    " SG_ Q : 0|8@1+ (1,0) [0|0] \"\" X\n"
    "\n"
    "BO_ 7 Seven: 2 X\n"
    " SG_ S : 0|16@1+ (0.5,0) [0|0] \"\" X\n"
    " SG_ Bad : 0|0@1+ (1,0) [0|0] \"\" X\n"
    "\x1B[2J\n";

TEST_F(Decode, DbcProblemsAreToldWithFileAndLineAndTheRestLoads) {
    test::WriteFileBytes(dir.File("second.dbc"), SECOND_DBC);
    // Frame 064 has identifier 100, so it decodes as Climate from test.dbc because Other is left
    // out. Frame 007 carries 20 03; read Intel-order as 16 bits that is 0x0320 = 800, and scaled
    // by 0.5 it gives S=400. Seven loads even though its Bad signal is refused.
    test::WriteFileBytes(dir.File("two.log"), "(1.000000) tovrin0 064#012340F603\n(2.000000) tovrin0 007#2003\n");
    const test::CliResult result =
        test::RunCli({"decode", "--dbc", "test.dbc", "--dbc", "second.dbc", "two.log"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(test::SplitLines(result.out),
              Lines({"1.000000 Climate Flow=4660\"l min\" Temp=-45\u00B0C Fan=0.3", "2.000000 Seven S=400"}));
    EXPECT_EQ(test::SplitLines(result.err),
              Lines({"tovrin-cli: second.dbc:7: text outside any statement: '\\u001B'",
                     "tovrin-cli: second.dbc:6: signal Bad of message Seven: length 0 is not 1-64 bits",
                     "tovrin-cli: second.dbc: message Other: its identifier is already message Climate of an earlier "
                     "file; left out"}));
}

TEST_F(Decode, ALogWithoutFramesFailsAsPlayDoes) {
    test::WriteFileBytes(dir.File("empty.log"), "\n(1.000000) can0 123##1AA\n");
    const test::CliResult result = test::RunCli({"decode", "empty.log", "--format", "json"}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(
        test::SplitLines(result.err),
        Lines({"tovrin-cli: empty.log:2: frame \"123##1AA\": a CAN FD frame; the converter carries classic frames "
               "only",
               "tovrin-cli: empty.log: skipped 1 CAN FD frame", "tovrin-cli: no frames in empty.log"}));
}

// Long names come from attributes and may hold any text: they come out whole, quoted
// where a bare word would break the line.
TEST_F(Decode, LongNamesComeOutWhole) {
    // The attributes give ShortMessage and ShortSignal long names. Other gets a name holding
    // spaces, quotes and an equals sign.
    test::WriteFileBytes(
        dir.File("long.dbc"),
        "BO_ 7 ShortMessage: 2 X\n"
        " SG_ ShortSignal : 0|8@1+ (1,0) [0|0] \"\" X\n"
        " SG_ Other : 8|8@1+ (1,0) [0|0] \"\" X\n"
        "BA_ \"SystemMessageLongSymbol\" BO_ 7 \"AMessageNameLongerThanThirtyTwoCharacters\";\n"
        "BA_ \"SystemSignalLongSymbol\" SG_ 7 ShortSignal \"ASignalNameLongerThanThirtyTwoCharacters\";\n"
        "BA_ \"SystemSignalLongSymbol\" SG_ 7 Other \"Say \\\"hi\\\" = 2\";\n");
    test::WriteFileBytes(dir.File("long.log"), "(1.000000) tovrin0 007#0102\n");
    // The odd name is quoted with its quotes escaped so the line still splits into name=value
    // pairs. Byte 01 fills ShortSignal (bits 0-7) and byte 02 fills Other (bits 8-15).
    EXPECT_EQ(test::SplitLines(Run({"decode", "--dbc", "long.dbc", "long.log"})),
              Lines({"1.000000 AMessageNameLongerThanThirtyTwoCharacters ASignalNameLongerThanThirtyTwoCharacters=1 "
                     "\"Say \\\"hi\\\" = 2\"=2"}));
    const std::string json = Run({"decode", "--dbc", "long.dbc", "long.log", "--format", "json"});
    // In JSON the name is an ordinary key, so it comes back unquoted. The time 1.000000 reads as
    // the float 1.0.
    EXPECT_EQ(test::ReadWithJsonReader(json, dir.path()),
              Lines({"t=float:1.0 id=int:7 ext=bool:false rtr=bool:false dir=str:rx data=str:0102 "
                     "message=str:AMessageNameLongerThanThirtyTwoCharacters "
                     "signals={ASignalNameLongerThanThirtyTwoCharacters=int:1 Say \"hi\" = 2=int:2}"}));
}

// missing.dbc cannot be opened and empty.dbc defines no message, so nothing loads. Decode fails
// with status 1 and names both files in the order given. The empty file adds no problem line of
// its own.
TEST_F(Decode, NoUsableDbcFailsWithOne) {
    test::WriteFileBytes(dir.File("empty.dbc"), "VERSION \"\"\n");
    const test::CliResult result =
        test::RunCli({"decode", "--dbc", "missing.dbc", "--dbc", "empty.dbc", "bus.log"}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(test::SplitLines(result.err),
              Lines({"tovrin-cli: missing.dbc: cannot be read: No such file or directory",
                     "tovrin-cli: no message could be loaded from missing.dbc, empty.dbc"}));
}

}  // namespace
}  // namespace tovrin
