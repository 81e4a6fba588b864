// SPDX-License-Identifier: GPL-3.0-or-later
// The Transactions view's lines below the window: requests and their answers on one
// line, batches told as rows removed, added and answered, the filter, the capacity,
// the detail pane's fields and the watch kept in the settings file.
#include "app/transaction_log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/transaction_columns.h"
#include "app/transaction_fields.h"
#include "support/frame_script.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

// A script line is a time followed by ID#bytes. The request at 0 gets two answers, at 30 and 2500,
// before its multi-frame answer from 6000 on.
const std::vector<std::string> VIN_AFTER_PENDING = {
    "0 7E0#0322F190 T",  "30 7E8#037F2278",           "2500 7E8#037F2278",         "6000 7E8#101462F190575657",
    "6001 7E0#300000 T", "6002 7E8#215A5A5A314A5A33", "6003 7E8#2257333836373532",
};
const std::string DM1 = "18FECA00#40FF6E000003FFFF";  // MIL on, SPN 110 FMI 0 ×3

// Parses the script into frame events and passes each to Take; the lines and change counts appear
// at the next Drain.
void TakeAll(TransactionLog& log, const std::vector<std::string>& script) {
    for (const FrameEvent& event : test::FrameScript(script)) log.Take(event);
}

// Collects the summary texts of the shown lines, top to bottom.
std::vector<std::string> Summaries(const TransactionLog& log) {
    std::vector<std::string> texts;
    for (size_t row = 0; row < log.ShownCount(); ++row) texts.push_back(TransactionSummary(log.Shown(row)));
    return texts;
}

TEST(TransactionLog, ARequestAndItsFinalAnswerShareALine) {
    // The log is built with a default watch, which takes every protocol.
    TransactionLog log({});
    TakeAll(log, {VIN_AFTER_PENDING[0], VIN_AFTER_PENDING[1]});
    // Drain's argument is the clock now, and the Change reports what the view must do since the
    // previous Drain.
    TransactionLog::Change change = log.Drain(0);
    EXPECT_EQ(change.added, 1u);
    // Until the final answer comes, the line reads as the pending answer.
    EXPECT_EQ(Summaries(log), std::vector<std::string>{
                                  "ReadDataByIdentifier negative response requestCorrectlyReceived-ResponsePending"});

    // The braces build a vector from the five remaining script lines.
    TakeAll(log, {VIN_AFTER_PENDING.begin() + 2, VIN_AFTER_PENDING.end()});
    change = log.Drain(0);
    EXPECT_EQ(change.added, 0u);
    // The final answer adds no line; it updates row 0, which Drain lists as answered.
    EXPECT_EQ(change.answered, std::vector<size_t>{0});
    ASSERT_EQ(log.Count(), 1u);
    const Transaction& line = log.Shown(0);
    EXPECT_EQ(TransactionProtocol(line), "UDS");
    EXPECT_EQ(TransactionRoute(line), "7E0 → 7E8");
    EXPECT_EQ(TransactionService(line), "ReadDataByIdentifier");
    EXPECT_EQ(TransactionSummary(line), "ReadDataByIdentifier F190 VIN = WVWZZZ1JZ3W386752");
    EXPECT_EQ(TransactionBytes(line), "22 F1 90 → 62 F1 90 57 56 57 5A 5A 5A 31 4A 5A 33 57 33 38 36 37 35 32");
    // Both pending answers before the final one are counted on the line.
    EXPECT_EQ(line.answer->pendings, 2u);
}

// The second ECU's answer to a request sent to every ECU gets a line of its own; J1939
// gives its groups by PGN, OBD-II its values.
TEST(TransactionLog, EachProtocolShowsItsOwnColumns) {
    TransactionLog log({});
    // One request to 7DF is answered by 7E8 and by 7E9, then a DM1 arrives with no request.
    TakeAll(log, {"0 7DF#02010C T", "10 7E8#04410C1AF6", "12 7E9#04410C0000", "20 " + DM1});
    // The second answer and the DM1 each take a line, so three lines are added.
    EXPECT_EQ(log.Drain(0).added, 3u);
    ASSERT_EQ(log.ShownCount(), 3u);
    EXPECT_EQ(TransactionSummary(log.Shown(0)), "OBD 01 0C engine speed = 1725.5 rpm");
    EXPECT_EQ(TransactionRoute(log.Shown(0)), "7DF → 7E8");  // the answer says who took it
    EXPECT_EQ(TransactionService(log.Shown(0)), "OBD 01");
    // The second answer's line shows that answer's sender as the source, going from 7E9 to 7E1.
    EXPECT_EQ(TransactionRoute(log.Shown(1)), "7E9 → 7E1");
    EXPECT_EQ(TransactionSummary(log.Shown(2)), "J1939 DM1 SA 0x00: MIL on; SPN 110 FMI 0 ×3");
    EXPECT_EQ(TransactionRoute(log.Shown(2)), "0x00 → 0xFF");
    EXPECT_EQ(TransactionService(log.Shown(2)), "DM1");
}

TEST(TransactionLog, TheFilterSearchesEveryColumnWhateverItsCase) {
    TransactionLog log({});
    TakeAll(log, VIN_AFTER_PENDING);
    TakeAll(log, {"7000 7DF#02010C T", "7010 7E8#04410C1AF6", "7020 " + DM1});
    log.Drain(0);
    const struct {
        const char* filter;
        size_t shown;
    } cases[] = {{"", 3}, {"vin = wvw", 1}, {"7e8", 2}, {"f1 90 57", 1}, {"j1939", 1}, {"obd-ii", 1}, {"nothing", 0}};
    // Each filter is matched against every column without regard to case. "7e8" finds the UDS line
    // and the OBD line, "f1 90 57" finds the bytes, and "j1939" and "obd-ii" find one line each.
    for (const auto& c : cases) {
        log.SetFilter(c.filter);
        EXPECT_EQ(log.ShownCount(), c.shown) << c.filter;
    }
    // Lines that come later are judged as they come.
    log.SetFilter("dm1");
    // With the filter set, the new DM1 passes and counts as added, while the OBD request is kept
    // but not shown; five lines are held and two are shown.
    TakeAll(log, {"8000 " + DM1, "8001 7DF#02010D T"});
    const TransactionLog::Change change = log.Drain(0);
    EXPECT_EQ(change.added, 1u);
    EXPECT_EQ(log.ShownCount(), 2u);
    EXPECT_EQ(log.Count(), 5u);
}

// Past the capacity the oldest lines go, and the view hears which rows.
TEST(TransactionLog, TheOldestLinesGoPastTheCapacity) {
    // The capacity is three lines.
    TransactionLog log({}, 3);
    TakeAll(log, {"0 18FEF100#01", "1 18FEF100#02"});
    EXPECT_EQ(log.Drain(0).added, 2u);
    // Two held plus three new makes five, two over capacity: the two shown lines go and the three
    // new ones are added.
    TakeAll(log, {"2 18FEF100#03", "3 18FEF100#04", "4 18FEF100#05"});
    TransactionLog::Change change = log.Drain(0);
    EXPECT_EQ(change.removed, 2u);
    EXPECT_EQ(change.added, 3u);
    // Three held plus four new makes seven, four over capacity: the three shown lines and 06 go.
    // Drain therefore reports 3 removed and 3 added, leaving 07 to 09.
    TakeAll(log, {"5 18FEF100#06", "6 18FEF100#07", "7 18FEF100#08", "8 18FEF100#09"});
    change = log.Drain(0);  // one of these went before it was ever shown
    EXPECT_EQ(change.removed, 3u);
    EXPECT_EQ(change.added, 3u);
    ASSERT_EQ(log.ShownCount(), 3u);
    EXPECT_EQ(TransactionBytes(log.Shown(0)), "07");
    EXPECT_EQ(TransactionBytes(log.Shown(2)), "09");
}

// A request nobody answers is told once the bus has been quiet long enough, by the clock.
TEST(TransactionLog, AnUnansweredRequestIsToldWhenTheBusIsQuiet) {
    TransactionLog log({});
    TakeAll(log, {"0 7E0#0322F190 T"});
    // The first Drain adds the request line, and a Drain at 1,001,000,000 adds nothing more.
    log.Drain(1'000'000'000);
    log.Drain(1'001'000'000);
    EXPECT_EQ(log.Count(), 1u);
    // At 1,002,500,000 the request is reported unanswered, on a line of its own after the
    // request's line.
    log.Drain(1'002'500'000);
    EXPECT_EQ(Summaries(log),
              (std::vector<std::string>{"ReadDataByIdentifier F190", "no response to ReadDataByIdentifier F190"}));
}

TEST(TransactionLog, TheWatchChoosesProtocolsAndRefusesBadPairsWhole) {
    TransactionWatch watch;
    // With J1939 off the DM1 is ignored, and only the OBD request makes a line, with no value yet
    // because nothing answered it.
    watch.choice.j1939 = false;
    TransactionLog log(watch);
    TakeAll(log, {"0 " + DM1, "1 7DF#02010C T"});
    log.Drain(0);
    EXPECT_EQ(Summaries(log), std::vector<std::string>{"OBD 01 0C engine speed"});

    TransactionWatch bad;
    bad.pairs = "7E0:7E8,XYZ";
    // One bad item rejects the whole watch with invalid_argument, and the log keeps the watch it
    // had.
    EXPECT_THROW(log.Watch(bad), std::invalid_argument);
    EXPECT_EQ(log.watching(), watch);
    // A pair given is decoded though no first frame showed it.
    TransactionWatch pairs;
    pairs.pairs = "6F1/12:612/F1";
    log.Watch(pairs);
    TakeAll(log, {"10 6F1#12023E00 T", "11 612#F1027E00"});
    log.Drain(0);
    // Shown(0) is still the earlier OBD line, since changing the watch keeps the lines already
    // held.
    EXPECT_EQ(TransactionSummary(log.Shown(1)), "TesterPresent zeroSubFunction positive response");
}

// Builds field texts in the form the detail pane gives: the field name with %1 replaced by its
// argument, then ": " and the value when there is one.
std::vector<std::string> FieldTexts(const Transaction& line) {
    std::vector<std::string> texts;
    for (const TransactionField& field : TransactionFields(line)) {
        std::string name = TransactionTextFor(field.name, true);
        if (const size_t at = name.find("%1"); at != std::string::npos) name.replace(at, 2, field.argument);
        // Time fields are left out after their name is built, because their text depends on the
        // local zone.
        if (field.name == TransactionText::Time) continue;  // local time: differs by zone
        texts.push_back(field.value.empty() ? name : name + ": " + field.value);
    }
    return texts;
}

TEST(TransactionFields, EveryDecodedFieldOfRequestAndAnswer) {
    TransactionLog log({});
    TakeAll(log, VIN_AFTER_PENDING);
    TakeAll(log, {"7100 " + DM1});
    log.Drain(0);
    ASSERT_EQ(log.ShownCount(), 2u);
    // The request's fields come first, then the response's, which add the pending count.
    EXPECT_EQ(FieldTexts(log.Shown(0)),
              (std::vector<std::string>{
                  "Request", "Protocol: UDS", "Source: 7E0", "Target: 7E8", "Length: 3", "Bytes: 22 F1 90",
                  "Summary: ReadDataByIdentifier F190", "Service: 22 ReadDataByIdentifier", "Data identifier F190: VIN",
                  "Response", "Protocol: UDS", "Source: 7E8", "Target: 7E0", "Length: 20",
                  "Bytes: 62 F1 90 57 56 57 5A 5A 5A 31 4A 5A 33 57 33 38 36 37 35 32",
                  "Summary: ReadDataByIdentifier F190 VIN = WVWZZZ1JZ3W386752", "Response pending (0x78): 2",
                  "Service: 22 ReadDataByIdentifier", "Data identifier F190: VIN = WVWZZZ1JZ3W386752"}));
    const std::vector<std::string> dm1 = FieldTexts(log.Shown(1));
    // The DM1's first three fields are skipped, so the comparison starts at its priority.
    EXPECT_EQ(
        std::vector<std::string>(dm1.begin() + 3, dm1.end()),
        (std::vector<std::string>{"Priority: 6", "PGN: 65226 (0FECA)", "Length: 8", "Bytes: 40 FF 6E 00 00 03 FF FF",
                                  "Summary: J1939 DM1 SA 0x00: MIL on; SPN 110 FMI 0 ×3", "DTC 1: SPN 110 FMI 0 ×3"}));
}

TEST(TransactionWatchSetting, KeptInASectionOfItsOwn) {
    // A temporary directory holds the settings file for this test only.
    test::TempDir dir;
    const std::string path = dir.File("cfgCANA.ini");
    const std::string before = "[COM]\r\nCOM=/dev/ttyUSB0\r\n";
    test::WriteFileBytes(path, before);
    const Profile profile(path);
    // With no section present, the default watch is read.
    EXPECT_EQ(ReadTransactionWatch(profile), TransactionWatch{});  // everything, by default

    TransactionWatch watch;
    watch.choice = {.uds = true, .j1939 = true};
    watch.pairs = "7E0:7E8";
    ASSERT_TRUE(WriteTransactionWatch(profile, watch));
    // The watch is appended as a new section after the existing text, with CRLF endings: the
    // protocols in lower case and comma-separated, then the pairs.
    EXPECT_EQ(test::ReadFileBytes(path), before + "[TRANSACTIONS]\r\nProtocols=uds,j1939\r\nPairs=7E0:7E8\r\n");
    EXPECT_EQ(ReadTransactionWatch(profile), watch);

    watch.choice = {};
    ASSERT_TRUE(WriteTransactionWatch(profile, watch));
    // An empty choice is written so that it reads back empty, not as the default.
    EXPECT_EQ(ReadTransactionWatch(profile), watch);  // none chosen stays none
    test::WriteFileBytes(path, "[TRANSACTIONS]\nProtocols=obd,,can,OBD\n");
    // From "obd,,can,OBD" only obd ends up chosen, and the file's LF endings are read as well.
    EXPECT_EQ(ReadTransactionWatch(profile).choice, (ProtocolChoice{.obd = true}));
}

}  // namespace
}  // namespace tovrin
