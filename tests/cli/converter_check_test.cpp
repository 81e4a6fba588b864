// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "cli_process.h"
#include "query_peer.h"
#include "sim/virtual_converter.h"
#include "support/fake_platform.h"
#include "support/hex.h"
#include "support/host_line.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::QueryPeer;

// The bus-state query as it must appear at the port, used to build the expected byte sequences
// below.
constexpr char QUERY[] = "AA 55 04 00x16 04";

// The exact standard error line when nothing at all comes back at the rate tried.
std::string NoAnswer(const std::string& port, unsigned baud) {
    return "tovrin-cli: " + port + ": no answer from the converter at " + std::to_string(baud) +
           " baud within 1 s (is it connected? is --baud its rate?)\n";
}

// The exact standard error line when bytes came back but none of them made a packet.
std::string Unreadable(const std::string& port, unsigned baud) {
    return "tovrin-cli: " + port + ": only unreadable bytes came back at " + std::to_string(baud) +
           " baud: the converter talks at another rate (give it with --baud)\n";
}

// When there is no newline, find returns npos and substr takes the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A command line, an optional saved settings file, and the single line it must print when the
// converter answers.
struct AnsweredCase {
    std::vector<std::string> words;
    std::string ini;
    std::string line;  // the one line printed
};

// The case with a saved file shows the rate coming from it, and --baud 38400 shows the printed
// rate following the option.
TEST(CheckedCommands, SayWhatTheConverterAnsweredAndWhatWasDone) {
    const std::vector<AnsweredCase> cases = {
        {{"start", "--bitrate", "500kbps", "--type", "std"},
         "",
         "converter answered at 2000000 baud; started at 500 kbit/s, standard, normal mode"},
        {{"start", "--custom", "6:5:12", "--once", "--mode", "loopback-silent"},
         "",
         "converter answered at 2000000 baud; started at 250 kbit/s, extended, loopback-silent mode, no automatic "
         "retransmission"},
        {{"start", "--custom", "16:8:1", "--mode", "silent"},
         "",
         "converter answered at 2000000 baud; started at 1440 kbit/s, extended, silent mode"},
        {{"start"},
         "[COM]\nCOM Baud rate=115200\n[CAN]\nAUTO SET CAN BSP=1\nBP1=7\nBP2=5\nPre F=7\nTYPE=Standard frame\n"
         "MODE=Loop back mode\n",
         "converter answered at 115200 baud; started at 342.857 kbit/s, standard, loopback mode"},
        {{"receive-ids", "123", "18FF0001"}, "", "converter answered at 2000000 baud; receives only 123, 18FF0001"},
        {{"receive-ids"}, "", "converter answered at 2000000 baud; receives every identifier"},
        {{"transparent", "123", "456", "--type", "std"},
         "",
         "converter answered at 2000000 baud; transparent transmission between local 123 and remote 456, standard "
         "frames"},
        {{"transparent", "--cancel"}, "", "converter answered at 2000000 baud; transparent transmission cancelled"},
        {{"send", "123#1122", "7FF#R", "--repeat", "2"}, "", "converter answered at 2000000 baud; sent 4 frames"},
        {{"send", "123#1122", "--baud", "38400"}, "", "converter answered at 38400 baud; sent 1 frame"},
    };
    // One converter serves every case in turn, each run opening and closing its port again.
    sim::VirtualConverter converter;  // at whatever rate the host uses
    converter.Start();
    // Every run must ask exactly one bus-state query, so the converter's running count has to rise
    // by one per case.
    uint64_t queries = 0;
    for (const AnsweredCase& c : cases) {
        SCOPED_TRACE(c.line);
        test::TempDir dir;
        if (!c.ini.empty()) test::WriteFileBytes(dir.File("cfgCANA.ini"), c.ini);
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"--port", converter.DevicePath()});
        const test::CliResult result = test::RunCli(words, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.line + "\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(converter.State().busStateQueries, ++queries);
        ASSERT_TRUE(converter.WaitConverterRead(test::CLI_TIMEOUT));  // before the next open flushes it
    }
    // Only the two send cases carry frames: 2 frames times 2 repeats plus 1 frame makes 5;
    // starting, filtering and transparent settings add none.
    EXPECT_EQ(converter.State().hostFrames.size(), 5u);
}

// The query goes after a command, so its answer shows the command was heard; before
// frames, so none goes into a line that nothing answers on.
TEST(CheckedCommands, TheQueryFollowsACommandAndPrecedesFrames) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"start", "--bitrate", "500kbps", "--type", "std"}, std::string("AA 55 12 03 01 00x14 16 ") + QUERY},
        {{"receive-ids", "123"}, std::string("AA 55 10 01 23 01 00 00 35 ") + QUERY},
        {{"send", "123#11", "7FF#"}, std::string(QUERY) + " AA C1 23 01 11 55 AA C0 FF 07 55"},
    };
    for (const auto& [words, bytes] : cases) {
        SCOPED_TRACE(words[0]);
        test::TempDir dir;
        // The peer answers only at 2000000, the rate the command line uses when no --baud is
        // given.
        QueryPeer peer(2000000, QueryPeer::AtOtherRates::Nothing);
        std::vector<std::string> all = words;
        all.insert(all.end(), {"--port", peer.DevicePath()});
        const test::CliResult result = test::RunCli(all, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        // Only the start of the first line is checked; what follows the semicolon is covered by
        // the test above.
        EXPECT_EQ(FirstLine(result.out).rfind("converter answered at 2000000 baud; ", 0), 0u) << result.out;
        const Bytes expected = test::Hex(bytes);
        // As many bytes as are expected are taken from what the peer received, so both the order
        // of command and query and their contents are checked.
        EXPECT_EQ(test::ToHex(peer.Received(expected.size())), test::ToHex(expected));
    }
}

// A command line and the exact bytes the converter side must receive when the check gets no usable
// answer.
struct SilentCase {
    std::vector<std::string> words;
    std::string bytes;  // what reaches the converter
};

// A converter at 115200 and the command line at its 2000000: nothing comes back, or
// only bytes that make no packet. Every command fails alike; all run at once, as each
// waits its second.
TEST(CheckedCommands, NoAnswerAtTheRateFailsWithOneLineAndSendsNoFrames) {
    // start, receive-ids and transparent write their packet before the query, while send, set-baud
    // and bus-state send only the query, so a failed check keeps frames and the rate change off
    // the line.
    const std::vector<SilentCase> cases = {
        {{"start"}, std::string("AA 55 12 05 02 00x14 19 ") + QUERY},
        {{"receive-ids"}, std::string("AA 55 10 00 10 ") + QUERY},
        {{"transparent", "--cancel"}, std::string("AA 55 07 AA 02 00x14 B3 ") + QUERY},
        {{"send", "123#1122", "--repeat", "0"}, QUERY},
        {{"set-baud", "9600"}, QUERY},
        {{"bus-state"}, QUERY},
    };
    // Each run's directory, peer and process sit behind pointers, so they keep one address while
    // the vector grows and all stay alive until the waiting loop below.
    struct Run {
        const SilentCase* c;
        bool garbage;
        std::unique_ptr<test::TempDir> dir;
        std::unique_ptr<QueryPeer> peer;
        std::unique_ptr<test::CliRun> cli;
    };
    std::vector<Run> runs;
    for (const SilentCase& c : cases) {
        // Each case runs twice: once against a peer that stays silent and once against one that
        // sends unreadable bytes.
        for (const bool garbage : {false, true}) {
            Run run{&c, garbage, std::make_unique<test::TempDir>(), nullptr, nullptr};
            run.peer = std::make_unique<QueryPeer>(
                115200, garbage ? QueryPeer::AtOtherRates::Garbage : QueryPeer::AtOtherRates::Nothing);
            std::vector<std::string> words = c.words;
            words.insert(words.end(), {"--port", run.peer->DevicePath()});
            // CliRun starts the program without waiting for it, so all twelve runs spend their
            // one-second wait side by side.
            run.cli = std::make_unique<test::CliRun>(words, run.dir->path().string());
            runs.push_back(std::move(run));
        }
    }
    for (Run& run : runs) {
        SCOPED_TRACE(run.c->words[0] + (run.garbage ? " (garbage)" : " (nothing)"));
        EXPECT_EQ(run.cli->Wait(), 1);
        EXPECT_EQ(run.cli->Out(), "");
        const std::string& port = run.peer->DevicePath();
        // Both messages name 2000000, the rate the command line tried, not the peer's 115200.
        EXPECT_EQ(run.cli->Err(), run.garbage ? Unreadable(port, 2000000) : NoAnswer(port, 2000000));
        const Bytes expected = test::Hex(run.c->bytes);
        EXPECT_EQ(test::ToHex(run.peer->Received(expected.size())), test::ToHex(expected));
    }
}

// The peer would answer with unreadable bytes, but with --no-check no query goes out: the frame is
// sent, the exit is 0 and nothing is printed.
TEST(CheckedCommands, NoCheckSendsAndPrintsNothing) {
    test::TempDir dir;
    QueryPeer peer(115200, QueryPeer::AtOtherRates::Garbage);
    const test::CliResult result =
        test::RunCli({"send", "123#11", "--no-check", "--port", peer.DevicePath()}, dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // Six bytes, exactly one frame packet, with no query in front of it.
    EXPECT_EQ(test::ToHex(peer.Received(6)), "AA C1 23 01 11 55");
}

// What the window saves is what the command line starts with: its port, its rate
// and its CAN settings.
TEST(CheckedCommands, StartTakesTheSettingsTheWindowWrote) {
    test::TempDir dir;
    sim::VirtualConverter converter;
    // The converter runs at 115200, so a check at the default 2000000 would fail and only a rate
    // taken from the saved file can succeed.
    converter.SetLineSpeed(115200);
    converter.Start();
    {
        test::FakePlatform platform;
        CKelvaraDlg window(platform, dir.File("cfgCANA.ini"));
        window.OnInitDialog();
        window.Choose(id::COM_BAUD, 3);  // 115200
        test::OpenPortOn(window, converter.DevicePath());
        ASSERT_TRUE(window.port().IsOpen());
        window.Choose(id::STANDARD_BIT_RATE, 6);  // 125kbps
        window.Choose(id::FRAME_TYPE, 0);         // standard
        window.Choose(id::WORK_MODE, 1);          // loop back
        window.Click(id::CLOSE);
    }
    // No --port and no --baud are given, yet the run succeeds at 115200, so both must come from
    // the file the window wrote.
    const test::CliResult result = test::RunCli({"start"}, dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "converter answered at 115200 baud; started at 125 kbit/s, standard, loopback mode\n");
    ASSERT_TRUE(converter.State().start);
    // The start packet's own contents are checked as well, not just the printed line.
    EXPECT_EQ(converter.State().start->bitRateCode, 7);
}

// The converter at 115200 and the command line at 2000000, then the rate changed,
// all against the tovrin-sim program.
TEST(CheckedCommands, TheRateMismatchAndItsCureWithTheSimulator) {
    // Without TOVRIN_SIM set, the test is skipped rather than failed.
    if (!std::getenv("TOVRIN_SIM")) GTEST_SKIP() << "TOVRIN_SIM not set";
    test::SimProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.started());
    // The simulator's first line of output is taken as the port to use.
    const std::string port = sim.ReadLine();
    test::TempDir dir;
    // Every run shares the same directory and port; only the words differ.
    const auto run = [&](std::vector<std::string> words) {
        words.insert(words.end(), {"--port", port});
        return test::RunCli(words, dir.path());
    };
    const test::CliResult mismatched = run({"start"});
    EXPECT_EQ(mismatched.status, 1);
    EXPECT_EQ(mismatched.out, "");
    // Without --baud the command line tries 2000000, which the simulator at 115200 never answers.
    EXPECT_EQ(mismatched.err, NoAnswer(port, 2000000));

    const test::CliResult started = run({"start", "--baud", "115200"});
    EXPECT_EQ(started.status, 0) << started.err;
    EXPECT_EQ(started.out, "converter answered at 115200 baud; started at 250 kbit/s, extended, normal mode\n");

    // --baud gives the rate the converter talks at now and 2000000 the rate it is to take; the two
    // runs below then show the default rate answering and 115200 no longer answering.
    const test::CliResult changed = run({"set-baud", "2000000", "--baud", "115200"});
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.out, "converter answered at 2000000 baud after the change; use --baud 2000000 from now on\n");
    EXPECT_EQ(run({"receive-ids"}).out, "converter answered at 2000000 baud; receives every identifier\n");
    EXPECT_EQ(run({"bus-state", "--baud", "115200"}).err, NoAnswer(port, 115200));
}

// A converter that ignores the change, and one that is lost after it: said as such.
TEST(CheckedCommands, SetBaudSaysWhatItFoundWhenTheNewRateIsNotConfirmed) {
    // The packet asking the converter to change to 9600, the same bytes as in the SetBaud9600
    // packet case.
    const std::string change = "AA 55 06 05 00x15 0B";
    // Both peers answer only at 2000000: one keeps doing so after the change, the other answers at
    // no rate once the change arrives.
    QueryPeer ignores(2000000, QueryPeer::AtOtherRates::Nothing, QueryPeer::OnBaudChange::Ignore);
    QueryPeer lost(2000000, QueryPeer::AtOtherRates::Nothing, QueryPeer::OnBaudChange::FallSilent);
    test::TempDir dir1, dir2;
    // Both runs start at once, and each is waited on below, so their timeouts overlap.
    test::CliRun first({"set-baud", "9600", "--port", ignores.DevicePath()}, dir1.path().string());
    test::CliRun second({"set-baud", "9600", "--port", lost.DevicePath()}, dir2.path().string());

    EXPECT_EQ(first.Wait(), 1);
    EXPECT_EQ(first.Out(), "");
    EXPECT_EQ(first.Err(), "tovrin-cli: " + ignores.DevicePath() +
                               ": the converter still answers at 2000000 baud, not at 9600 baud: it did not take the "
                               "change\n");
    // Asked at the old rate, changed, asked at the old rate again: that answer settles it.
    const Bytes askedTwice = test::Hex(std::string(QUERY) + " " + change + " " + QUERY);
    EXPECT_EQ(test::ToHex(ignores.Received(askedTwice.size())), test::ToHex(askedTwice));

    EXPECT_EQ(second.Wait(), 1);
    EXPECT_EQ(second.Out(), "");
    EXPECT_EQ(second.Err(), "tovrin-cli: " + lost.DevicePath() +
                                ": after the change the converter answers neither at 9600 baud nor at 2000000 baud\n");
    // No answer at the old rate, so asked at the new one as well.
    const Bytes asked = test::Hex(std::string(QUERY) + " " + change + " " + QUERY + " " + QUERY);
    EXPECT_EQ(test::ToHex(lost.Received(asked.size())), test::ToHex(asked));
}

}  // namespace
}  // namespace tovrin
