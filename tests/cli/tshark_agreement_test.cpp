// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli decode --protocol against tshark's ISO-TP, UDS, OBD-II and J1939 dissectors
// on the same candump logs, written here with multi-frame transfers. Needs tshark, an
// external tool: skipped where it is not installed. tshark 4.0 puts neither two
// interleaved ISO-TP transfers nor J1939's transport protocol together: the logs keep
// transfers one after another, and J1939 is compared frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "frame/j1939_id.h"
#include "protocols/hex_text.h"
#include "protocols/isotp_frame.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Lines = std::vector<std::string>;

// SetUp skips every test here when this path is not executable.
constexpr const char* TSHARK = "/usr/bin/tshark";
constexpr int64_t LOG_START = 1'796'997'807'000'000;

// Values wrap through the uint8_t cast: Counting(5000, 7) runs 7 … 255, then 0, 1 … again.
Bytes Counting(size_t length, uint8_t from = 0) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(from + i);
    return bytes;
}

// head is taken by value, so callers can pass a brace list and get a new vector back.
Bytes Concat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A candump log written a frame at a time, a millisecond apart.
class LogWriter {
public:
    // The n-th frame written, counting from 0, is stamped LOG_START + n ms: the third prints
    // (1796997807.002000). Only the first `carried` data bytes are written after the '#'.
    void Frame(const CanFrame& frame) {
        const int64_t micros = LOG_START + 1000 * m_frames++;
        char time[32];
        std::snprintf(time, sizeof time, "(%lld.%06lld)", static_cast<long long>(micros / 1'000'000),
                      static_cast<long long>(micros % 1'000'000));
        m_text += std::string(time) + " can0 " + IdentifierHex(frame.id, frame.extended()) + "#" +
                  BytesHex(std::span(frame.data).first(frame.carried)) + "\n";
    }

    // One message from `from`, answered with flow controls by `to` every `blockSize` frames.
    void Message(const IsoTpFrameMaker& from, const IsoTpFrameMaker& to, const Bytes& message, uint8_t blockSize = 0) {
        // A message that fits the single frame's room is one frame and needs no flow control.
        if (message.size() <= from.SingleRoom()) return Frame(from.Single(message));
        Frame(from.First(message));
        // at counts the message bytes already sent; the first frame carries FirstRoom of them.
        size_t at = from.FirstRoom(message.size());
        uint8_t sequence = 1;
        for (size_t inBlock = 0; at < message.size(); ++inBlock) {
            // A flow control from the receiver comes before the first consecutive frame and then
            // before every blockSize-th one: with blockSize 2, before frames 1, 3, 5 and so on. A
            // block size of 0 uses 0x100 as the modulus, so the modulo never divides by zero.
            if (inBlock % (blockSize ? blockSize : 0x100) == 0) Frame(to.FlowControl(FLOW_CONTINUE, blockSize, 0xF3));
            // The last consecutive frame carries only what is left of the message.
            const size_t n = std::min(from.ConsecutiveRoom(), message.size() - at);
            Frame(from.Consecutive(sequence++, std::span(message).subspan(at, n)));
            at += n;
        }
    }

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    // Counts the frames written; this count sets each frame's time stamp.
    int64_t m_frames = 0;
};

class TsharkAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(TSHARK, X_OK) != 0) GTEST_SKIP() << "tshark is not installed";
    }

    // Each decoder's messages in the normalizer's form, for the log.
    Lines Tovrin(const std::string& protocol, const std::string& log) {
        // bus.log stays in dir for Tshark, which reads the same file, so each test calls Tovrin
        // before Tshark.
        test::WriteFileBytes(dir.File("bus.log"), log);
        // Runs in dir, so the relative bus.log resolves there.
        const test::CliResult result =
            test::RunCli({"decode", "--protocol", protocol, "bus.log", "--format", "json"}, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        // The JSON goes through a file so that the normalizer reads both tools' outputs from stdin
        // in the same way.
        test::WriteFileBytes(dir.File("tovrin.json"), result.out);
        return Normalized("tovrin " + protocol + " < " + dir.File("tovrin.json"));
    }

    Lines Tshark(const std::string& protocol, const std::string& options) {
        const std::string json = dir.File("tshark.json");
        // -T json -x prints packets as JSON with their raw bytes. tshark's stderr is dropped, and
        // a nonzero exit fails the test, but the normalizer still runs on whatever was written.
        const std::string command = std::string(TSHARK) + " -r " + dir.File("bus.log") + " " + options +
                                    " -T json -x > " + json + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Normalized("tshark " + protocol + " " + TSHARK + " < " + json);
    }

    // Runs the normalizer script with the given arguments and returns its stdout split into lines;
    // a failing script fails the test.
    Lines Normalized(const std::string& arguments) {
        const test::CommandOutput out =
            test::RunCommand("/usr/bin/python3 " TOVRIN_CLI_TEST_DIR "/tshark_messages.py " + arguments);
        EXPECT_EQ(out.status, 0) << arguments;
        return test::SplitLines(out.output);
    }

    test::TempDir dir;
};

// TESTER and ECU differ from their _UNPADDED twins only in the second value, a byte against
// std::nullopt; exchange's padded flag picks between them.
const IsoTpFrameMaker TESTER{{0x7E0, false, std::nullopt}, 0xCC};
const IsoTpFrameMaker TESTER_UNPADDED{{0x7E0, false, std::nullopt}, std::nullopt};
const IsoTpFrameMaker ECU{{0x7E8, false, std::nullopt}, 0xAA};
const IsoTpFrameMaker ECU_UNPADDED{{0x7E8, false, std::nullopt}, std::nullopt};

TEST_F(TsharkAgreement, UdsPayloadsAndServiceNames) {
    LogWriter log;
    // Each request goes from the tester with the ECU sending flow controls, and each answer from
    // the ECU with the tester sending them. The log keeps the order of the calls.
    const auto exchange = [&](const Bytes& request, const std::vector<Bytes>& answers, bool padded = true) {
        log.Message(padded ? TESTER : TESTER_UNPADDED, ECU, request);
        for (const Bytes& answer : answers) log.Message(padded ? ECU : ECU_UNPADDED, TESTER, answer);
    };
    exchange({0x10, 0x03}, {{0x50, 0x03, 0x00, 0x32, 0x01, 0xF4}});
    exchange({0x27, 0x01}, {{0x67, 0x01, 0x12, 0x34, 0x56, 0x78}}, false);
    exchange({0x27, 0x02, 0xED, 0xCB, 0xA9, 0x87}, {{0x67, 0x02}});
    exchange({0x22, 0xF1, 0x90}, {Concat({0x62, 0xF1, 0x90}, Text("WVWZZZ1JZ3W386752"))});
    exchange({0x22, 0xF1, 0x8C}, {{0x7F, 0x22, 0x31}}, false);
    // Two answers to one request, each its own message.
    exchange({0x19, 0x02, 0xFF},
             {{0x7F, 0x19, 0x78},
              {0x59, 0x02, 0xFF, 0x01, 0x2C, 0x13, 0x2F, 0xC1, 0x00, 0x87, 0x09, 0x03, 0x01, 0x00, 0x08}});
    exchange(Concat({0x2E, 0xF1, 0x98}, Text("WORKSHOP-0042")), {{0x6E, 0xF1, 0x98}});
    exchange({0x31, 0x01, 0x02, 0x03}, {{0x71, 0x01, 0x02, 0x03, 0x00}}, false);
    exchange({0x34, 0x00, 0x44, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00}, {{0x74, 0x20, 0x0F, 0xFA}});
    log.Message(TESTER, ECU, Concat({0x36, 0x01}, Counting(120)), 2);  // sequence numbers wrap; blocks of two
    log.Message(ECU, TESTER, {0x76, 0x01});
    log.Message(TESTER, ECU, Concat({0x36, 0x02}, Counting(5000, 7)));  // above 4095: the escape form
    log.Message(ECU, TESTER, {0x76, 0x02});
    exchange({0x37}, {{0x77}});
    exchange({0x3E, 0x00}, {{0x7E, 0x00}});
    // With no answer, the request alone is logged.
    exchange({0x3E, 0x80}, {});
    exchange({0x11, 0x01}, {{0x51, 0x01}}, false);
    exchange({0x14, 0xFF, 0xFF, 0xFF}, {{0x54}});
    exchange({0x85, 0x02}, {{0xC5, 0x02}});
    exchange({0x28, 0x03, 0x01}, {{0x68, 0x03}});
    exchange({0x2F, 0xF1, 0x00, 0x03, 0x01}, {{0x6F, 0xF1, 0x00, 0x03, 0x01}});
    exchange({0x23, 0x14, 0x00, 0x10, 0x40}, {Counting(64, 0x63)});
    const Lines ours = Tovrin("uds", log.Text());
    // 40 messages: 18 exchanges give 18 requests and 18 answers (one has none, one has two), plus
    // the four messages of the two 0x36 transfers.
    ASSERT_EQ(ours.size(), 40u);
    // Lines are compared in order, so both tools must report the same messages in the log's order.
    // The options make tshark treat 0x7DF and 0x7E0 to 0x7EF as ISO-TP, hand payloads to its UDS
    // dissector and keep only UDS packets.
    EXPECT_EQ(ours, Tshark("uds", "-o iso15765.can.ids:0x7df,0x7e0-0x7ef -d iso15765.subdissector,uds -Y uds"));
}

TEST_F(TsharkAgreement, ObdPayloadsAndValues) {
    LogWriter log;
    const IsoTpFrameMaker functional{{0x7DF, false, std::nullopt}, 0x00};
    const IsoTpFrameMaker functional29{{0x18DB33F1, true, std::nullopt}, 0x00};
    const IsoTpFrameMaker ecu29{{0x18DAF110, true, std::nullopt}, 0x00};
    const IsoTpFrameMaker tester29{{0x18DA10F1, true, std::nullopt}, 0x00};
    const IsoTpFrameMaker second{{0x7E9, false, std::nullopt}, 0x55};
    // Each call is one message, 17 in all.
    log.Message(functional, ECU, {0x01, 0x00});
    log.Message(ECU, TESTER, {0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13});
    log.Message(functional, ECU, {0x01, 0x0C});
    log.Message(ECU, TESTER, {0x41, 0x0C, 0x1A, 0xF8});
    // A second ECU, on 0x7E9, answers the same request.
    log.Message(second, TESTER, {0x41, 0x0C, 0x0B, 0xB8});
    log.Message(functional, ECU, {0x01, 0x05});
    log.Message(ECU, TESTER, {0x41, 0x05, 0x7B});
    log.Message(functional, ECU, {0x01, 0x46});
    log.Message(ECU, TESTER, {0x41, 0x46, 0x14});
    log.Message(functional, ECU, {0x01, 0x42});
    log.Message(ECU, TESTER, {0x41, 0x42, 0x30, 0x39});
    log.Message(functional, ECU, {0x03});
    log.Message(ECU, TESTER, {0x43, 0x02, 0x01, 0x33, 0xC1, 0x23});
    log.Message(functional, ECU, {0x09, 0x02});
    log.Message(ECU, TESTER, Concat({0x49, 0x02, 0x01}, Text("WVWZZZ1JZ3W386752")));
    log.Message(functional29, ecu29, {0x01, 0x0D});
    log.Message(ecu29, tester29, {0x41, 0x0D, 0x28});
    const Lines ours = Tovrin("obd", log.Text());
    // The 29-bit identifiers used above are listed separately as extended ISO-TP ids.
    const Lines theirs = Tshark("obd",
                                "-o iso15765.can.ids:0x7df,0x7e0-0x7ef -o iso15765.can.extended_ids:0x18db33f1,"
                                "0x18daf110,0x18da10f1 -d iso15765.subdissector,obd-ii -Y obd-ii");
    ASSERT_EQ(ours.size(), 17u);
    ASSERT_EQ(theirs.size(), ours.size());
    // Source and data must match exactly. tshark's third field is its decoded value or '-'; a
    // value must appear in our line as '= value ' with a space after it.
    for (size_t i = 0; i < ours.size(); ++i) {
        std::istringstream our(ours[i]), their(theirs[i]);
        std::string ourSource, ourData, theirSource, theirData, theirValue;
        our >> ourSource >> ourData;
        their >> theirSource >> theirData >> theirValue;
        EXPECT_EQ(ourSource + " " + ourData, theirSource + " " + theirData);
        if (theirValue != "-") {
            EXPECT_NE(ours[i].find("= " + theirValue + " "), std::string::npos) << ours[i];
        }
    }
}

TEST_F(TsharkAgreement, J1939FieldsOfEveryFrameOutsideTheTransportProtocol) {
    LogWriter log;
    // Builds an extended-format frame whose length and carried count both equal the data size,
    // then logs it.
    const auto frame = [&](uint32_t id, const Bytes& data) {
        CanFrame f;
        f.id = id;
        f.format = FrameFormat::Extended;
        f.length = f.carried = static_cast<uint8_t>(data.size());
        std::copy(data.begin(), data.end(), f.data.begin());
        log.Frame(f);
    };
    frame(0x0CF00400, {0xF0, 0x7D, 0x7D, 0x00, 0x00, 0x00, 0x00, 0x00});
    frame(0x18FECA00, {0x00, 0xFF, 0x6E, 0x00, 0x00, 0x03, 0xFF, 0xFF});
    frame(0x18EA00F9, {0xCA, 0xFE, 0x00});
    frame(0x18EAFFF9, {0x00, 0xEE, 0x00});
    frame(0x18EEFF80, {0x01, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x01, 0x10});
    frame(0x1CECFF00, {0x20, 0x0E, 0x00, 0x02, 0xFF, 0xCA, 0xFE, 0x00});
    frame(0x1CEBFF00, {0x01, 0x04, 0xFF, 0x6E, 0x00, 0x05, 0x03, 0xBE});
    frame(0x1CEBFF00, {0x02, 0x00, 0x03, 0x04, 0x5B, 0x00, 0x01, 0x01});
    frame(MakeJ1939Id(3, 0x1F004, 0x21), {0x01});  // data page 1
    frame(MakeJ1939Id(6, 0xEF00, 0x21, 0x42), {0x01, 0x02});
    frame(MakeJ1939Id(6, 0xE800, 0x00, 0xF9), {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xEA, 0x00});
    // Not const: the session's message is erased before comparing.
    Lines ours = Tovrin("j1939", log.Text());
    // The transport session's message is ours alone.
    ASSERT_EQ(ours.size(), 9u);
    // The 14 data bytes are the frames at 558 and 559, each without its leading sequence byte,
    // joined. 65226 is 0xFECA.
    EXPECT_EQ(ours[5], "0 255 65226 7 04FF6E000503BE0003045B000101");
    ours.erase(ours.begin() + 5);
    // tshark decodes each CAN frame as J1939; the eight remaining lines must match its output in
    // order.
    EXPECT_EQ(ours, Tshark("j1939", "-d can.subdissector,j1939"));
}

}  // namespace
}  // namespace tovrin
