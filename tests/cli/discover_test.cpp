// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli discover: a log's signals as a DBC file that our reader and python3-canmatrix
// read alike, and as discovery found them.
#include <gtest/gtest.h>

#include <cinttypes>
#include <random>
#include <string>
#include <vector>

#include "analysis/discovered_dbc.h"
#include "analysis/signal_discovery.h"
#include "cli_process.h"
#include "logs/candump_log_writer.h"
#include "signals/dbc_reader.h"
#include "signals/signal_decoder.h"
#include "support/command_output.h"
#include "support/synthetic_bus.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Lines = std::vector<std::string>;

// A few generated messages, standard and extended, with counters and checksums.
class Discover : public ::testing::Test {
protected:
    // The same events feed both the candump log and an in-process SignalDiscovery, which gives the
    // reference the CLI's result is compared against. Eight messages at 4000 matches the 32000
    // frames the CLI reports.
    void SetUp() override {
        layouts = test::GenerateLayouts({.messages = 8, .seed = 4});
        test::SyntheticBus bus(layouts, 4000, 4);
        std::string log;
        for (FrameEvent event; bus.Next(event);) {
            log += CandumpLine(event, false) + "\n";
            discovery.Take(event);
        }
        test::WriteFileBytes(dir.File("bus.log"), log);
    }

    test::CliResult Run(const std::vector<std::string>& words) { return test::RunCli(words, dir.path()); }

    std::vector<test::SyntheticMessage> layouts;
    SignalDiscovery discovery;
    test::TempDir dir;
};

// Seventeen significant digits round-trip a double, so the listings compare exact limits rather
// than rounded ones.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The messages and signals of a database as canmatrix_signals.py lists them.
Lines Listing(const DbcDatabase& database) {
    // A message line is "ID ext length name" with the identifier in hex. A signal line is "name
    // start|length@order sign [min|max] comment", where @1 means Intel and @0 means otherwise, as
    // in DBC notation.
    Lines lines;
    for (const MessageDef& message : database.messages) {
        char head[64];
        std::snprintf(head, sizeof head, "%" PRIX32 " %d %" PRIu32 " ", message.id, message.extended ? 1 : 0,
                      message.length);
        lines.push_back(head + message.name);
        for (const SignalDef& signal : message.signalDefs)
            lines.push_back("  " + signal.name + " " + std::to_string(signal.startBit) + "|" +
                            std::to_string(signal.length) + "@" + (signal.order == ByteOrder::Intel ? "1" : "0") +
                            (signal.isSigned ? "-" : "+") + " [" + Number(signal.minimum) + "|" +
                            Number(signal.maximum) + "] " + signal.comment);
    }
    return lines;
}

// The file the CLI writes must read back without problems and list exactly what DiscoveredDatabase
// builds from the in-process discovery.
TEST_F(Discover, OurReaderReadsBackWhatDiscoveryFound) {
    const test::CliResult result = Run({"discover", "bus.log", "--out", "found.dbc"});
    ASSERT_EQ(result.status, 0) << result.err;
    const DbcDatabase expected = DiscoveredDatabase(discovery.Discover());
    const DbcDatabase read = ReadDbcFile(dir.File("found.dbc"));
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(Listing(read), Listing(expected));
    size_t signalCount = 0;
    for (const MessageDef& message : expected.messages) signalCount += message.signalDefs.size();
    EXPECT_EQ(result.out, "found.dbc: 8 messages, " + std::to_string(signalCount) + " signals, from 32000 frames\n");

    // Every comment starts with a kind; counters and checksums have their names.
    size_t counters = 0, checksums = 0;
    for (const MessageDef& message : read.messages)
        for (const SignalDef& signal : message.signalDefs) {
            // The kind is the first word; a comment without a space counts as a single word.
            const std::string kind = signal.comment.substr(0, signal.comment.find(' '));
            EXPECT_TRUE(kind == "value" || kind == "counter" || kind == "checksum" || kind == "flag" || kind == "enum")
                << signal.comment;
            // Each bool adds 0 or 1: counters are counted only when named COUNTER, and checksums
            // only when named CHECKSUM.
            counters += kind == "counter" && signal.name.starts_with("COUNTER");
            checksums += kind == "checksum" && signal.name.starts_with("CHECKSUM");
        }
    EXPECT_GE(counters, 1u);
    EXPECT_GE(checksums, 1u);

    // Without --out the same file goes to standard output.
    const test::CliResult printed = Run({"discover", "bus.log"});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, test::ReadFileBytes(dir.File("found.dbc")));
}

// An independent reader lists the same messages and signals and decodes frames to the
// same raw values.
TEST_F(Discover, CanmatrixReadsTheSameSignals) {
    // canmatrix's listing of the file must equal ours line for line.
    ASSERT_EQ(Run({"discover", "bus.log", "--out", "found.dbc"}).status, 0);
    const DbcDatabase read = ReadDbcFile(dir.File("found.dbc"));
    const test::CommandOutput listed = test::RunCommand(
        "/usr/bin/python3 " TOVRIN_CLI_TEST_DIR "/canmatrix_signals.py '" + dir.File("found.dbc") + "'");
    ASSERT_EQ(listed.status, 0);
    EXPECT_EQ(test::SplitLines(listed.output), Listing(read));

    // A fixed seed keeps the random frames the same on every run.
    std::mt19937_64 random(3);
    std::string frames;
    Lines expected;
    SignalDecoder decoder;
    size_t index = 0;
    for (const MessageDef& message : read.messages) {
        // Four random frames per message go into frames.txt as "ID ext HEX" lines. The index
        // counts frames across all messages so that both decoders label them alike.
        for (int i = 0; i < 4; ++i, ++index) {
            uint8_t data[8];
            char text[32];
            std::snprintf(text, sizeof text, "%" PRIX32 " %d ", message.id, message.extended ? 1 : 0);
            frames += text;
            for (uint32_t b = 0; b < message.length; ++b) {
                data[b] = static_cast<uint8_t>(random());
                std::snprintf(text, sizeof text, "%02X", data[b]);
                frames += text;
            }
            frames += "\n";
            for (const SignalValue& value : decoder.Decode(message, data, message.length)) {
                // Raw values are stored unsigned. A signed signal is printed through int64_t so a
                // negative value reads as negative, as canmatrix prints it.
                const std::string raw = value.signal->isSigned ? std::to_string(static_cast<int64_t>(value.raw))
                                                               : std::to_string(value.raw);
                expected.push_back(std::to_string(index) + " " + value.signal->name + " " + raw);
            }
        }
    }
    test::WriteFileBytes(dir.File("frames.txt"), frames);
    const test::CommandOutput decoded =
        test::RunCommand("/usr/bin/python3 " TOVRIN_CLI_TEST_DIR "/../signals/canmatrix_decode.py '" +
                         dir.File("found.dbc") + "' < " + dir.File("frames.txt"));
    ASSERT_EQ(decoded.status, 0);
    Lines seen;
    for (const std::string& line : test::SplitLines(decoded.output)) {
        // "INDEX NAME RAW PHYSICAL TEXT": the raw value is what both must agree on.
        const size_t name = line.find(' '), raw = line.find(' ', name + 1), end = line.find(' ', raw + 1);
        seen.push_back(line.substr(0, end));
    }
    // Both lists are sorted, so the comparison does not depend on the order either decoder emits
    // signals in.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

// Standard identifiers are written as 3 hex digits and extended ones as 8. The DBC goes to
// standard output and must hold exactly the two listed messages, each with the right format.
TEST_F(Discover, IdsKeepOnlyTheIdentifiersListed) {
    char first[16], second[16];
    const auto text = [](const test::SyntheticMessage& m, char* out) {
        std::snprintf(out, 16, m.extended ? "%08" PRIX32 : "%03" PRIX32, m.id);
    };
    text(layouts[0], first);
    text(layouts[1], second);
    const test::CliResult result = Run({"discover", "bus.log", "--ids", std::string(first) + "," + second});
    ASSERT_EQ(result.status, 0) << result.err;
    const DbcDatabase read = ReadDbcText(result.out, "stdout");
    ASSERT_EQ(read.messages.size(), 2u);
    for (const MessageDef& message : read.messages)
        EXPECT_TRUE((message.id == layouts[0].id && message.extended == layouts[0].extended) ||
                    (message.id == layouts[1].id && message.extended == layouts[1].extended));
}

// Argument errors give status 2 and end with a --help hint. A missing log or an unwritable output
// gives status 1. When a case has no error text, only a non-empty standard error is checked.
TEST_F(Discover, BadInputFailsWithAReason) {
    const struct {
        std::vector<std::string> words;
        int status;
        const char* error;
    } cases[] = {
        {{"discover", "bus.log", "--ids", "7FF-100"},
         2,
         "tovrin-cli: discover: --ids: \"7FF-100\": a range goes from the lower identifier to the higher (see "
         "tovrin-cli discover --help)\n"},
        {{"discover", "bus.log", "--ids", "100-18FF0000"},
         2,
         "tovrin-cli: discover: --ids: \"100-18FF0000\": a range's ends are both standard or both extended (see "
         "tovrin-cli discover --help)\n"},
        {{"discover"}, 2, nullptr},
        {{"discover", "missing.log"}, 1, nullptr},
        {{"discover", "bus.log", "--out", "no/such/dir/x.dbc"},
         1,
         "tovrin-cli: no/such/dir/x.dbc: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const test::CliResult result = Run(c.words);
        EXPECT_EQ(result.status, c.status) << c.words.back();
        EXPECT_EQ(result.out, "") << c.words.back();
        EXPECT_FALSE(result.err.empty());
        if (c.error) {
            EXPECT_EQ(result.err, c.error);
        }
    }
}

}  // namespace
}  // namespace tovrin
