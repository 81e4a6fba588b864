// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli obd and uds against the virtual converter's ECU, through a real
// pseudo-terminal: answers of several frames, requests paced by the ECU's flow control
// (block size 2, STmin 10 ms), "response pending", negative answers, silence, and
// clearing the fault codes only when a terminal says yes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "cli_process.h"
#include "protocols/hex_text.h"
#include "sim/pseudo_terminal.h"
#include "sim/virtual_converter.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Expected in both the UDS F190 answer and the OBD 09 02 answer; 17 characters long.
const std::string VIN = "TVRSIM00000000042";

// Each test owns a virtual converter whose ECU is enabled before the converter starts. The tests
// run the CLI against it only after "start" has succeeded on it.
class DiagnosticCommands : public ::testing::Test {
protected:
    void SetUp() override { Begin({}); }

    // A failed assertion here is fatal inside SetUp, so gtest skips the test body.
    void Begin(const sim::SimEcuSettings& settings) {
        converter.EnableEcu(settings);
        converter.Start();
        ASSERT_EQ(Run({"start"}).status, 0);
    }

    // The words are taken by value so --port can be put in front of them.
    test::CliResult Run(std::vector<std::string> words, const test::CliStreams& streams = {}) {
        words.insert(words.begin(), {"--port", converter.DevicePath()});
        test::CliResult result = test::RunCli(words, dir.path(), streams);
        // The outcome of the wait is not checked; the result is returned either way.
        converter.WaitConverterRead(5s);  // the next open flushes what is still unread
        return result;
    }

    // The frames the host had the converter send since `from`.
    std::vector<sim::HostFrame> HostFramesFrom(size_t from) const {
        // The state is copied and then sliced. `from` must be a size taken earlier, no larger than
        // the current count.
        const std::vector<sim::HostFrame> all = converter.State().hostFrames;
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    test::TempDir dir;
    sim::VirtualConverter converter;
};

// frame.data can hold more bytes than the frame carries. Only the first `carried` bytes are shown,
// for example 16 hex digits for a full frame.
std::string Data(const CanFrame& frame) { return BytesHex(std::span(frame.data).first(frame.carried)); }

// Service 22 followed by ten identifiers is 1 + 20 = 21 bytes. The first frame 10 15 announces
// length 0x015 = 21 and carries 6 of them. Consecutive frames 21 and 22 carry 7 each, and 23
// carries the last byte, 8B, followed by CC padding: 6 + 7 + 7 + 1 = 21.
TEST_F(DiagnosticCommands, ARequestOfSeveralFramesFollowsTheEcusBlocksAndGap) {
    const size_t before = converter.State().hostFrames.size();
    const test::CliResult result = Run({"uds", "--tx", "7E0", "--rx", "7E8", "22", "F190", "F18C", "F187", "F188",
                                        "F189", "F18A", "F191", "F197", "F186", "F18B"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "7E8 ReadDataByIdentifier F190 VIN = " + VIN +
                  ", F18C ECU serial number = TVR-SIM-000042, F187 spare part number = TOVRIN-ECU-7, F188 ECU "
                  "software number = SW-0710, F189 ECU software version = 7.10, F18A system supplier id = TOVRIN, "
                  "F191 ECU hardware number = HW-0042, F197 system name = ENGINE, F186 active diagnostic session = 01, "
                  "F18B ECU manufacturing date = 261213\n");

    // The 21-byte request: a first frame and three consecutive frames, padded.
    std::vector<sim::HostFrame> sent = HostFramesFrom(before);
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(Data(sent[0].frame), "101522F190F18CF1");
    // Consecutive frames number themselves 0x21, 0x22, 0x23.
    for (size_t k = 1; k <= 3; ++k) EXPECT_EQ(sent[k].frame.data[0], 0x20 + k);
    EXPECT_EQ(Data(sent[3].frame), "238BCCCCCCCCCCCC");
    // The ECU asked for blocks of two frames at least 10 ms apart: a flow control after
    // the first frame and after the second consecutive one.
    std::vector<sim::SimEcu::SentFrame> flows;
    // A flow control from the ECU is a frame on 7E8 whose first byte has high nibble 3.
    for (const sim::SimEcu::SentFrame& frame : converter.EcuSent())
        if (frame.frame.id == 0x7E8 && (frame.frame.data[0] & 0xF0) == 0x30) flows.push_back(frame);
    ASSERT_GE(flows.size(), 2u);
    // The bytes are 30 continue, 02 block size and 0A STmin of 10 ms, padded with AA.
    EXPECT_EQ(Data(flows[0].frame), "30020AAAAAAAAAAA");
    // Whatever the delays between the processes, the k-th consecutive frame cannot reach
    // the ECU before (k - 1) gaps after the flow control that let the first go.
    for (size_t k = 2; k <= 3; ++k)
        EXPECT_GE(sent[k].arrived - flows[0].at, (k - 1) * 10ms) << "consecutive frame " << k;
    // A block size of 2 covers only the first two consecutive frames, so the third must wait for
    // the second flow control.
    EXPECT_GE(sent[3].arrived, flows[1].at);
    EXPECT_EQ(converter.EcuEarlyFrames(), 0u);
}

// Four PIDs go in one call and each answer becomes one line. Only the form of the first three
// values is checked, while the monitor status is exact.
TEST_F(DiagnosticCommands, ObdAsksEveryEcuAndAnswersOfSeveralFramesGetFlowControl) {
    const test::CliResult data = Run({"obd", "0C", "05", "0D", "01"});
    ASSERT_EQ(data.status, 0) << data.err;
    const Lines lines = test::SplitLines(data.out);
    ASSERT_EQ(lines.size(), 4u) << data.out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(7E8 OBD 01 0C engine speed = \d+(\.\d+)? rpm)"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("7E8 OBD 01 05 coolant temperature = \\d+ \u00B0C"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(7E8 OBD 01 0D vehicle speed = \d+ km/h)"))) << lines[2];
    EXPECT_EQ(lines[3], "7E8 OBD 01 01 monitor status = MIL on, 2 DTCs");

    const test::CliResult vin = Run({"obd", "--vin"});
    EXPECT_EQ(vin.out, "7E8 OBD 09 02 VIN = " + VIN + "\n") << vin.err;
    // With --extended the answer comes from the 29-bit identifier 18DAF110 and carries the same
    // VIN.
    const test::CliResult vin29 = Run({"obd", "--vin", "--extended"});
    EXPECT_EQ(vin29.out, "18DAF110 OBD 09 02 VIN = " + VIN + "\n") << vin29.err;
    const test::CliResult dtcs = Run({"obd", "--dtc"});
    EXPECT_EQ(dtcs.out, "7E8 OBD 03 stored DTCs: P0301, P0420\n") << dtcs.err;
}

// The ECU's settings are replaced after SetUp has already started it. A DTC read of 2500 ms
// outlasts the 2 s silence limit, so the tester succeeds only by waiting through the pending
// answers.
TEST_F(DiagnosticCommands, ResponsePendingKeepsTheTesterWaitingPastTwoSeconds) {
    converter.EnableEcu({.dtcReadTime = 2500ms});
    const auto start = std::chrono::steady_clock::now();
    const test::CliResult result = Run({"uds", "--tx", "7E0", "--rx", "7E8", "19", "02", "FF"});
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2500ms);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "7E8 ReadDTCInformation reportDTCByStatusMask positive response: 030100 status 2F, 042000 status 08, "
              "017100 status 04\n");
}

// A request may be one joined word (22F199) or separate bytes (22 F1 90).
TEST_F(DiagnosticCommands, NegativeAnswersAndSilenceFailWithAClearLine) {
    const test::CliResult negative = Run({"uds", "--tx", "7E0", "--rx", "7E8", "22F199"});
    EXPECT_EQ(negative.status, 1);
    EXPECT_EQ(negative.out, "");
    EXPECT_EQ(negative.err,
              "tovrin-cli: 7E8: negative response to ReadDataByIdentifier F199: requestOutOfRange (0x31)\n");

    // No ECU answers on 7E1/7E9, so the tester gives up after 2 s with status 1.
    const test::CliResult silent = Run({"uds", "--tx", "7E1", "--rx", "7E9", "22", "F1", "90"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_EQ(silent.err, "tovrin-cli: no ECU answered ReadDataByIdentifier F190 within 2 s\n");

    // A positive answer not wanted: silence is success.
    const test::CliResult suppressed = Run({"uds", "--tx", "7E0", "--rx", "7E8", "3E80"});
    EXPECT_EQ(suppressed.status, 0) << suppressed.err;
    EXPECT_EQ(suppressed.out, "");
}

// Without a terminal on input and without --yes, the command refuses with the usage status 2.
TEST_F(DiagnosticCommands, ClearingFaultCodesAsksOnATerminalOrTakesYes) {
    const test::CliResult refused = Run({"obd", "--clear-dtc"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--clear-dtc asks first on a terminal; give --yes"), std::string::npos) << refused.err;

    // "n" comes first so the following read still finds the codes. After "y" they are gone.
    for (const char* answer : {"n\n", "y\n"}) {
        sim::PseudoTerminal terminal;
        // The answer is written to the master side before the CLI runs, so it is already waiting
        // when the prompt reads.
        ASSERT_EQ(::write(terminal.MasterFd(), answer, 2), 2);
        const test::CliResult asked = Run({"obd", "--clear-dtc"}, test::CliStreams::InputFrom(terminal.SlavePath()));
        EXPECT_NE(asked.err.find("Clear the fault codes, freeze frames and test results of every ECU that answers? "
                                 "[y/N] "),
                  std::string::npos);
        if (answer[0] == 'n') {
            EXPECT_EQ(asked.status, 1);
            EXPECT_EQ(Run({"obd", "--dtc"}).out, "7E8 OBD 03 stored DTCs: P0301, P0420\n");
        } else {
            EXPECT_EQ(asked.status, 0) << asked.err;
            EXPECT_EQ(asked.out, "7E8 OBD 04 DTCs cleared\n");
            EXPECT_EQ(Run({"obd", "--dtc"}).out, "7E8 OBD 03 stored DTCs: none\n");
        }
    }
    // With --yes no terminal is needed; the ECU confirms clearing even though the codes are
    // already gone.
    const test::CliResult yes = Run({"obd", "--clear-dtc", "--yes"});
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(yes.out, "7E8 OBD 04 DTCs cleared\n");
}

}  // namespace
}  // namespace tovrin
