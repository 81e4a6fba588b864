// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "sim/pseudo_terminal.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::RunCli;
using test::SplitLines;

// Each of these must answer --help and appear in the overall help.
const std::vector<std::string> COMMANDS = {
    "ports",    "start",       "monitor", "send",   "bus-state", "receive-ids",
    "set-baud", "transparent", "play",    "decode", "stats",     "convert",
};

// A port that cannot be opened: a run that reaches the port fails with 1, not 2.
constexpr char NO_SUCH_PORT[] = "/nonexistent/ttyUSB9";

// rfind(prefix, 0) == 0 tests that the line starts with the prefix. An ASSERT failure here returns
// only from this helper, so the caller's later checks still run.
void ExpectOneLineOnStderr(const test::CliResult& result) {
    const std::vector<std::string> lines = SplitLines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_EQ(lines[0].rfind("tovrin-cli: ", 0), 0u) << lines[0];
    EXPECT_EQ(result.out, "");
}

TEST(CliUsage, EveryCommandHasItsHelp) {
    test::TempDir dir;
    for (const std::string& command : COMMANDS) {
        SCOPED_TRACE(command);
        const test::CliResult result = RunCli({command, "--help"}, dir.path());
        EXPECT_EQ(result.status, 0);
        // The usage text goes to stdout, begins with the command's own usage line and names the
        // --port option.
        EXPECT_EQ(result.out.rfind("usage: tovrin-cli " + command, 0), 0u) << result.out;
        EXPECT_NE(result.out.find("--port PATH"), std::string::npos);
        EXPECT_EQ(result.err, "");
    }
    const test::CliResult overview = RunCli({"--help"}, dir.path());
    EXPECT_EQ(overview.status, 0);
    // The overall help must list each command indented by two spaces and followed by a space, so a
    // name found only inside a longer word does not count.
    for (const std::string& command : COMMANDS) EXPECT_NE(overview.out.find("  " + command + " "), std::string::npos);
}

// Each command's help must contain every listed text, searched as a plain substring.
TEST(CliUsage, HelpTellsOfTheSignalOptions) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"monitor", {"[--dbc FILE...]", "signals (each frame's signal values", "json (one object per frame"}},
        {"send", {"send --dbc FILE MESSAGE [SIGNAL=VALUE...]", "signals not named are 0"}},
        {"decode", {"decode --dbc FILE [--dbc FILE...] LOG [--format signals|json]", "candump, ASC, CSV, TRC,"}},
    };
    test::TempDir dir;
    for (const auto& [command, texts] : cases) {
        const test::CliResult result = RunCli({command, "--help"}, dir.path());
        for (const std::string& text : texts) EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
}

// Each case must be refused before any port is opened, with status 2 and a single line on stderr.
TEST(CliUsage, BadUsageExitsWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"start", "--bitrate", "3Mbps"},
        {"start", "--bitrate", "1Mbps", "--custom", "6:5:12"},
        {"start", "--custom", "17:5:12"},
        {"start", "--custom", "0:5:12"},
        {"start", "--custom", "6:9:12"},
        {"start", "--custom", "6:5:1025"},
        {"start", "--custom", "6:5"},
        {"start", "--filter", "123456789"},
        {"start", "--mask", "12G"},
        {"start", "--type", "extended"},
        {"start", "--mode", "quiet"},
        {"start", "--once=yes"},
        {"start", "--once", "--once"},
        {"start", "--bitrate"},
        {"start", "extra"},
        {"monitor", "--count", "0"},
        {"monitor", "--count", "ten"},
        {"monitor", "--seconds", "-1"},
        {"monitor", "--seconds", "nan"},
        {"monitor", "--format", "xml"},
        {"monitor", "--format", "signals"},
        {"monitor", "--dbc", "a.dbc", "--format", "csv"},
        {"decode"},
        {"decode", "a.log"},
        {"decode", "a.log", "b.log", "--dbc", "a.dbc"},
        {"decode", "a.log", "--dbc", "a.dbc", "--format", "csv"},
        {"send", "--dbc", "a.dbc"},
        {"send", "--dbc", "a.dbc", "EEC1", "Gear"},
        {"monitor", "--save", "bus.bin"},
        {"send"},
        {"send", "123"},
        {"send", "1234#11"},
        {"send", "800#11"},
        {"send", "20000000#11"},
        {"send", "123#112"},
        {"send", "123#1G"},
        {"send", "123#112233445566778899"},
        {"send", "123#R9"},
        {"send", "123#11", "--every", "0"},
        {"send", "123#11", "--repeat", "-1"},
        {"send", "-", "123#11"},
        {"send", "-", "--repeat", "2"},
        {"monitor", "123#11"},
        {"monitor", "--every", "10"},
        {"monitor", "--send"},
        {"monitor", "--send", "1234#11"},
        {"monitor", "--send", "123#11", "--every", "0"},
        {"start", "-x"},
        {"receive-ids", "12G"},
        {"play"},
        {"play", "a.log", "b.log"},
        {"play", "a.log", "--speed", "-1"},
        {"play", "a.log", "--speed", "fast"},
        {"play", "a.log", "--loop", "-1"},
        {"play", "a.log", "--ids", "1234"},
        {"play", "a.log", "--ids", "123,,456"},
        {"receive-ids", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
        {"set-baud"},
        {"set-baud", "57600"},
        {"transparent", "123"},
        {"transparent", "123", "456789012"},
        {"transparent", "--cancel", "123", "456"},
        {"bus-state", "now"},
        {"ports", "--all"},
        {"stats", "--bitrate", "fast"},
        {"stats", "--bitrate", "999"},
        {"stats", "--bitrate", "13M"},
        {"stats", "--interval", "0"},
        {"stats", "--format", "csv"},
        {"stats", "a.log", "--seconds", "1"},
        {"stats", "a.log", "b.log"},
        {"capture", "--out", "captures"},
        {"capture", "--trigger", "rtr"},
        {"capture", "--trigger", "id == 0x12G", "--out", "captures"},
        {"capture", "--trigger", "rtr", "--out", "captures", "--before", "601"},
        {"capture", "--trigger", "rtr", "--out", "captures", "--after", "-1"},
        {"capture", "--trigger", "rtr", "--out", "captures", "--format", "xls"},
        {"capture", "--trigger", "rtr", "--out", "captures", "--count", "0"},
        {"capture", "--errors", "0", "--out", "captures"},
    };
    test::TempDir dir;
    // words is a copy, since the port options are appended to it.
    for (std::vector<std::string> words : cases) {
        std::string shown;
        for (const std::string& w : words) shown += w + " ";
        SCOPED_TRACE(shown);
        // With --port pointing at a missing device, a case the parser wrongly accepted would fail
        // at the port with 1 instead of 2. The empty case gets no port, and its stderr is not
        // checked.
        if (!words.empty()) words.insert(words.end(), {"--port", NO_SUCH_PORT});
        const test::CliResult result = RunCli(words, dir.path());
        EXPECT_EQ(result.status, 2);
        if (!words.empty()) ExpectOneLineOnStderr(result);
    }
}

// With no --port and no settings file in the fresh directory, bus-state has no port at all, which
// counts as bad usage.
TEST(CliUsage, NoPortAnywhereIsBadUsage) {
    test::TempDir dir;
    const test::CliResult result = RunCli({"bus-state"}, dir.path());
    EXPECT_EQ(result.status, 2);
    ExpectOneLineOnStderr(result);
}

TEST(CliUsage, PortFailuresExitWithOneAndSayWhy) {
    struct Case {
        std::vector<std::string> words;
        std::string ini;
        std::string said;
    };
    // Only the start of each message is matched. The /dev/null case checks just the prefix up to
    // the colon, leaving the reason after it open.
    const std::vector<Case> cases = {
        {{"start", "--port", NO_SUCH_PORT}, "", "cannot open /nonexistent/ttyUSB9: No such file or directory"},
        {{"send", "123#11", "--port", "/dev/null"}, "", "cannot open /dev/null:"},
        // Without --port the window's remembered port is taken.
        {{"receive-ids"}, "[COM]\nCOM=/nonexistent/ttyACM4\n", "cannot open /nonexistent/ttyACM4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // A fresh directory for each case, so one case's cfgCANA.ini never reaches the next.
        test::TempDir dir;
        // The settings file is read from the run's working directory.
        if (!c.ini.empty()) test::WriteFileBytes(dir.File("cfgCANA.ini"), c.ini);
        const test::CliResult result = RunCli(c.words, dir.path());
        EXPECT_EQ(result.status, 1);
        ExpectOneLineOnStderr(result);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    }
}

TEST(CliUsage, BaudComesFromTheOptionThenTheSettingsThenTwoMegabaud) {
    struct Case {
        std::vector<std::string> extra;
        std::string ini;
        unsigned baud;
    };
    // Order: --baud first, then the settings' COM Baud rate when the window's list has it, else
    // 2000000.
    const std::vector<Case> cases = {
        {{}, "", 2000000},
        {{}, "[COM]\nCOM Baud rate=115200\n", 115200},
        {{}, "[COM]\nCOM Baud rate=57600\n", 2000000},  // not in the window's list
        {{"--baud", "38400"}, "[COM]\nCOM Baud rate=115200\n", 38400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        test::TempDir dir;
        // A pseudo-terminal stands in for the port, so the speed the run sets can be read back on
        // the host side.
        sim::PseudoTerminal pty;
        if (!c.ini.empty()) test::WriteFileBytes(dir.File("cfgCANA.ini"), c.ini);
        std::vector<std::string> words = {"receive-ids", "--no-check", "--port", pty.SlavePath()};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        const test::CliResult result = RunCli(words, dir.path());
        // receive-ids with --no-check must exit 0 on the pseudo-terminal in every case.
        ASSERT_EQ(result.status, 0) << result.err;
        // The line speed the host side sees must be the baud this case expects.
        EXPECT_EQ(pty.HostLineSpeed(), c.baud);
    }
}

}  // namespace
}  // namespace tovrin
