// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli decode --protocol: a log's ISO-TP, UDS, OBD-II and J1939 messages as text
// and as JSON a strict reader takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "signals_fixture.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Lines = std::vector<std::string>;

// A frame of both ISO-TP and J1939 comes out as the ISO-TP message first.
// A tester reading the VIN over UDS through two "response pending"; an OBD-II VIN by a
// functional request, the ECU answering in three frames; a J1939 DM1 by BAM beside
// EEC1; a 29-bit OBD-II request; extended addressing on a pair given with --isotp; and
// an answer whose last frame never came.
constexpr const char* BUS_LOG =
    "(1796997807.000000) can0 7E0#0322F190CCCCCCCC\n"
    "(1796997807.020000) can0 7E8#037F227800000000\n"
    "(1796997809.000000) can0 7E8#037F227800000000\n"
    "(1796997810.000000) can0 7E8#101462F190575657\n"
    "(1796997810.001000) can0 7E0#30000ACCCCCCCCCC\n"
    "(1796997810.012000) can0 7E8#215A5A5A314A5A33\n"
    "(1796997810.023000) can0 7E8#2257333836373532\n"
    "(1796997811.000000) can0 7DF#0209020000000000\n"
    "(1796997811.010000) can0 7E8#1014490201575657\n"
    "(1796997811.011000) can0 7E0#3000000000000000\n"
    "(1796997811.012000) can0 7E8#215A5A5A314A5A33\n"
    "(1796997811.013000) can0 7E8#2257333836373532\n"
    "(1796997812.000000) can0 1CECFF00#200E0002FFCAFE00\n"
    "(1796997812.010000) can0 0CF00400#F07D7D0000000000\n"
    "(1796997812.050000) can0 1CEBFF00#0104FF6E000503BE\n"
    "(1796997812.100000) can0 1CEBFF00#020003045B000101\n"
    "(1796997813.000000) can0 18DB33F1#02010D0000000000\n"
    "(1796997813.010000) can0 18DAF110#03410D2800000000\n"
    "(1796997814.000000) can0 6F1#12023E0000000000\n"
    "(1796997814.010000) can0 612#F1027E0000000000\n"
    "(1796997815.000000) can0 7E9#1014490201575657\n"
    "(1796997815.001000) can0 7E1#3000000000000000\n"
    "(1796997815.002000) can0 7E9#215A5A5A314A5A33\n";

// Expected lines when every protocol is asked for and the extended-addressing pair is given. Each
// ISO-TP message carries the time of its last frame, so the 20-byte UDS VIN answer shows
// 1796997810.023000, the time of its third frame. Later tests pick lines out of this list by
// index, so its order matters.
const Lines ALL_TEXT = {
    "1796997807.000000 uds 7E0>7E8 ReadDataByIdentifier F190",
    "1796997807.020000 uds 7E8>7E0 ReadDataByIdentifier negative response requestCorrectlyReceived-ResponsePending",
    "1796997809.000000 uds 7E8>7E0 ReadDataByIdentifier negative response requestCorrectlyReceived-ResponsePending",
    "1796997810.023000 uds 7E8>7E0 ReadDataByIdentifier F190 VIN = WVWZZZ1JZ3W386752",
    "1796997811.000000 obd 7DF OBD 09 02 VIN",
    "1796997811.013000 obd 7E8>7E0 OBD 09 02 VIN = WVWZZZ1JZ3W386752",
    "1796997812.010000 j1939 00>FF J1939 PGN 61444 SA 0x00",
    "1796997812.100000 j1939 00>FF J1939 DM1 SA 0x00: amber warning on; SPN 110 FMI 5 \u00D73, SPN 190 FMI 3 "
    "\u00D74, SPN 91 FMI 1 \u00D71",
    "1796997813.000000 obd 18DB33F1 OBD 01 0D vehicle speed",
    "1796997813.000000 j1939 F1>33 J1939 PGN 56064 SA 0xF1 to 0x33",
    "1796997813.010000 obd 18DAF110>18DA10F1 OBD 01 0D vehicle speed = 40 km/h",
    "1796997813.010000 j1939 10>F1 J1939 PGN 55808 SA 0x10 to 0xF1",
    "1796997814.000000 uds 6F1>612 TesterPresent zeroSubFunction",
    "1796997814.010000 uds 612>6F1 TesterPresent zeroSubFunction positive response",
    "1796997815.002000 isotp 7E9>7E1 error: cut off: no more frames (13 bytes: 4902015756575A5A5A314A5A33)",
};

// Each test gets its own temporary directory holding the same bus log, so runs cannot see each
// other's output files.
class ProtocolDecode : public ::testing::Test {
protected:
    // The CLI arguments name the log only as the relative bus.log, and dir is passed to RunCli as
    // the run's directory.
    void SetUp() override { test::WriteFileBytes(dir.File("bus.log"), BUS_LOG); }

    Lines Run(std::vector<std::string> words) {
        // Adds the subcommand here, so each test lists only the options and the file.
        words.insert(words.begin(), "decode");
        const test::CliResult result = test::RunCli(words, dir.path());
        // A failing status or any stderr output fails the test, but the lines are still returned,
        // so the caller's comparison also reports what came out.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return test::SplitLines(result.out);
    }

    test::TempDir dir;
};

TEST_F(ProtocolDecode, EveryProtocolAsTextLines) {
    // --protocol is given twice, once with a comma list, and the protocols add up. --isotp comes
    // after the file name. Without the 6F1/12:612/F1 pair, the two TesterPresent lines would not
    // appear.
    EXPECT_EQ(Run({"--protocol", "uds,obd", "--protocol", "j1939", "bus.log", "--isotp", "6F1/12:612/F1"}), ALL_TEXT);
}

TEST_F(ProtocolDecode, EachProtocolAlone) {
    // Without the pair given, the extended-addressing frames are nobody's ISO-TP.
    EXPECT_EQ(Run({"--protocol", "isotp", "bus.log"}),
              (Lines{"1796997807.000000 isotp 7E0>7E8 ISO-TP 3 bytes", "1796997807.020000 isotp 7E8>7E0 ISO-TP 3 bytes",
                     "1796997809.000000 isotp 7E8>7E0 ISO-TP 3 bytes",
                     "1796997810.023000 isotp 7E8>7E0 ISO-TP 20 bytes in 3 frames",
                     "1796997811.000000 isotp 7DF ISO-TP 2 bytes",
                     "1796997811.013000 isotp 7E8>7E0 ISO-TP 20 bytes in 3 frames",
                     "1796997813.000000 isotp 18DB33F1 ISO-TP 2 bytes",
                     "1796997813.010000 isotp 18DAF110>18DA10F1 ISO-TP 3 bytes",
                     "1796997815.002000 isotp 7E9>7E1 error: cut off: no more frames (13 bytes: "
                     "4902015756575A5A5A314A5A33)"}));
    // Only the size and the VIN answer are checked here. obd[1] should equal ALL_TEXT[5], the full
    // answer to the functional request.
    const Lines obd = Run({"--protocol", "obd", "bus.log"});
    // ASSERT rather than EXPECT, so that obd[1] below is never read past the end.
    ASSERT_EQ(obd.size(), 5u);
    EXPECT_EQ(obd[1], ALL_TEXT[5]);
    const Lines j1939 = Run({"--protocol", "j1939", "bus.log"});
    // With J1939 alone, the 29-bit OBD-II frames still come out as their PGN lines, indices 9 and
    // 11. They only lose the OBD line that comes before each of them in ALL_TEXT.
    EXPECT_EQ(j1939, (Lines{ALL_TEXT[6], ALL_TEXT[7], ALL_TEXT[9], ALL_TEXT[11]}));
}

TEST_F(ProtocolDecode, JsonReadsBackWithNumbersWhereTheyAreNumbers) {
    std::string json;
    // Run split the output into lines, so they are joined again with newlines. The reader takes
    // one JSON object per line.
    for (const std::string& line : Run({"--protocol", "uds,obd,j1939", "bus.log", "--format", "json"}))
        json += line + "\n";
    // The reader prints each field as key=type:value, so the test can tell a JSON number from a
    // string.
    const Lines read = test::ReadWithJsonReader(json, dir.path());
    // 13 is the 15 lines of ALL_TEXT minus the two TesterPresent lines, which need the pair.
    // Indices 0 to 11 therefore still match ALL_TEXT.
    ASSERT_EQ(read.size(), 13u);  // the extended-addressing pair was not given
    // IDs come out as decimal integers: 0x7E8 is 2024 and 0x7E0 is 2016. data is the whole
    // reassembled 20-byte payload, not a single frame.
    EXPECT_EQ(read[3],
              "t=float:1796997810.023 protocol=str:uds src=int:2024 dst=int:2016 "
              "data=str:62F1905756575A5A5A314A5A3357333836373532 "
              "text=str:ReadDataByIdentifier F190 VIN = WVWZZZ1JZ3W386752");
    // The functional request has no dst field. 0x7DF is 2015, and the time 1796997811.000000 reads
    // back as the float 1796997811.0.
    EXPECT_EQ(read[4], "t=float:1796997811.0 protocol=str:obd src=int:2015 data=str:0902 text=str:OBD 09 02 VIN");
    // The PGN comes from the BAM announce bytes CA FE 00, read little-endian as 0xFECA, which is
    // 65226. Priority 7 is the top three bits of 0x1CEBFF00. substr(30) drops the 30 characters of
    // "1796997812.100000 j1939 00>FF ": 17 for the time, 6 for " j1939", 6 for " 00>FF" and 1
    // space.
    EXPECT_EQ(read[7],
              "t=float:1796997812.1 protocol=str:j1939 src=int:0 dst=int:255 pgn=int:65226 priority=int:7 "
              "data=str:04FF6E000503BE0003045B000101 text=str:" +
                  ALL_TEXT[7].substr(30));
    // The cut-off answer keeps the 13 bytes that did arrive as data. Its error field takes the
    // place of text.
    EXPECT_EQ(read[12],
              "t=float:1796997815.002 protocol=str:isotp src=int:2025 dst=int:2017 "
              "data=str:4902015756575A5A5A314A5A33 error=str:cut off: no more frames");
}

TEST_F(ProtocolDecode, WrongWordsAreRefusedWithTheReason) {
    // Each case pairs the words after "decode" with a part of the reason expected on stderr.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--protocol", "can", "bus.log"}, "--protocol takes isotp, uds, obd or j1939, not \"can\""},
        {{"--protocol", "isotp", "bus.log", "--isotp", "7E0"}, "--isotp: \"7E0\": a pair is ID:ID"},
        {{"bus.log", "--isotp", "7E0:7E8"}, "--isotp goes with --protocol"},
        {{"--protocol", "uds", "--dbc", "x.dbc", "bus.log"}, "give --dbc or --protocol, not both"},
        {{"--protocol", "uds", "bus.log", "--format", "signals"}, "--format takes text|json with --protocol"},
    };
    for (const auto& [words, reason] : cases) {
        std::vector<std::string> all{"decode"};
        all.insert(all.end(), words.begin(), words.end());
        const test::CliResult result = test::RunCli(all, dir.path());
        // Wrong words end with status 2 and nothing on stdout. The reason is found as a substring,
        // so the wording around it may change without failing the test.
        EXPECT_EQ(result.status, 2) << reason;
        EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace tovrin
