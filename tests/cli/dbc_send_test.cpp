// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli send --dbc: a message's frame built from signal values, byte for byte at
// the port, and every refusal before the port opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "signals_fixture.h"
#include "sim/pseudo_terminal.h"
#include "support/case_name.h"
#include "support/hex.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

struct DbcSendCase {
    const char* name;
    std::vector<std::string> words;  // after "send --dbc test.dbc"
    int status;
    std::string packets;  // every byte written to the port
    std::string err;      // standard error
};

class DbcSend : public ::testing::TestWithParam<DbcSendCase> {};

TEST_P(DbcSend, SendsTheEncodedFrameOrRefusesBeforeThePort) {
    const DbcSendCase& c = GetParam();
    test::TempDir dir;
    sim::PseudoTerminal pty;
    test::WriteFileBytes(dir.File("test.dbc"), test::SIGNALS_DBC);
    std::vector<std::string> words = {"send", "--dbc", "test.dbc"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    // A bare terminal answers no bus-state query: every byte at the port is the frame's.
    words.insert(words.end(), {"--port", pty.SlavePath(), "--no-check"});
    const test::CliResult result = test::RunCli(words, dir.path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(test::ToHex(test::ReadAvailable(pty)), test::ToHex(test::Hex(c.packets)));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DbcSend,
    ::testing::Values(
        // Extended identifier, a scaled value, an offset and a value-table text.
        DbcSendCase{"ExtendedScaledOffsetAndText",
                    {"EEC1", "EngSpeed=1250", "Torque=-25", "Gear=Drive"},
                    0,
                    "AA E8 FE 04 F0 0C 00 64 00 10 27 00 03 00 55",
                    ""},
        // Signals not named are raw 0.
        DbcSendCase{"UnnamedSignalsAreZero", {"EEC1"}, 0, "AA E8 FE 04 F0 0C 00x8 55", ""},
        // Motorola across three bytes and ending on a byte boundary; 0.3 / 0.1 rounds to 3.
        DbcSendCase{"MotorolaAcrossThreeBytes",
                    {"Climate", "Flow=4660", "Temp=-45", "Fan=0.3"},
                    0,
                    "AA C5 64 00 01 23 40 F6 03 55",
                    ""},
        // The multiplexor chosen by its text selects the signal named.
        DbcSendCase{"MultiplexorByItsText", {"Modes", "Mode=High", "High=43981"}, 0, "AA C3 2C 01 02 CD AB 55", ""},
        // All 64 bits of a low extended identifier, sent twice.
        DbcSendCase{"All64BitsTwice",
                    {"Counter", "Count=18446744073709551615", "--repeat", "2"},
                    0,
                    "AA E8 05 00 00 00 FFx8 55 AA E8 05 00 00 00 FFx8 55",
                    ""},
        DbcSendCase{"Float", {"Level", "Ratio=1.5"}, 0, "AA C4 C8 00 00 00 C0 3F 55", ""},
        // A file that cannot be read is told; the other files still serve.
        DbcSendCase{"MissingSecondFileIsTold",
                    {"--dbc", "missing.dbc", "Modes"},
                    0,
                    "AA C3 2C 01 00 00 00 55",
                    "tovrin-cli: missing.dbc: cannot be read: No such file or directory\n"}),
    test::CaseName());

std::string Refused(const std::string& why) { return "tovrin-cli: send: " + why + " (see tovrin-cli send --help)\n"; }

INSTANTIATE_TEST_SUITE_P(
    Refusals, DbcSend,
    ::testing::Values(
        DbcSendCase{"UnknownMessage", {"Nope"}, 2, "", Refused("no message \"Nope\" in the DBC files")},
        DbcSendCase{"UnknownSignal", {"EEC1", "Speed=1"}, 2, "", Refused("message EEC1 has no signal Speed")},
        DbcSendCase{"ValueOutOfRange",
                    {"EEC1", "EngSpeed=9000"},
                    2,
                    "",
                    Refused("value 9000 for signal EngSpeed is outside what its 16 unsigned bits hold with factor "
                            "0.125 and offset 0: 0 to 8191.875")},
        DbcSendCase{"NeitherNumberNorText",
                    {"EEC1", "Gear=Reverse"},
                    2,
                    "",
                    Refused("value Reverse for signal Gear is neither a number nor one of its value texts")},
        DbcSendCase{"NotSignalEqualsValue", {"EEC1", "EngSpeed"}, 2, "", Refused("\"EngSpeed\" is not SIGNAL=VALUE")},
        DbcSendCase{"NoSignalName", {"EEC1", "=5"}, 2, "", Refused("\"=5\" is not SIGNAL=VALUE")},
        DbcSendCase{"SignalNotSelected",
                    {"Modes", "Mode=1", "High=5"},
                    2,
                    "",
                    Refused("signal High is not sent when Mode is 1")}),
    test::CaseName());

TEST(DbcSendFiles, NoUsableDbcFailsWithOneAndSendsNothing) {
    test::TempDir dir;
    sim::PseudoTerminal pty;
    const test::CliResult result =
        test::RunCli({"send", "--dbc", "missing.dbc", "EEC1", "--port", pty.SlavePath()}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(test::SplitLines(result.err),
              std::vector<std::string>({"tovrin-cli: missing.dbc: cannot be read: No such file or directory",
                                        "tovrin-cli: no message could be loaded from missing.dbc"}));
    EXPECT_EQ(test::ReadAvailable(pty), Bytes());
}

}  // namespace
}  // namespace tovrin
