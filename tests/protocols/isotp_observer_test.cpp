// SPDX-License-Identifier: GPL-3.0-or-later
// Passive ISO-TP reassembly: every frame kind, padding, sequence wrap, flow control,
// addressing forms, interleaved pairs, discovery of unknown pairs and each fault.
#include "protocols/isotp_observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocols/hex_text.h"
#include "support/case_name.h"
#include "support/frame_script.h"

namespace tovrin {
namespace {

using Lines = std::vector<std::string>;

// "SRC>DST PAYLOAD", "?" for an unknown target, and " ! FAULT" after a broken transfer's bytes.
std::string Shown(const IsoTpMessage& message) {
    // Prints "?" when the observer could not tell the receiver, as for a functional request to
    // 7DF.
    std::string text = EndpointText(message.source) + ">" + (message.target ? EndpointText(*message.target) : "?") +
                       " " + BytesHex(message.payload);
    // A message that is not Whole() still shows the bytes gathered before the fault.
    if (!message.Whole()) text += " ! " + message.error;
    return text;
}

// Collects every message the observer hands to its callback, in order of delivery.
struct Observed {
    std::vector<IsoTpMessage> messages;
    Lines Shown() const {
        Lines lines;
        // Qualified with tovrin:: because the member function of the same name would otherwise
        // hide the free one.
        for (const IsoTpMessage& message : messages) lines.push_back(tovrin::Shown(message));
        return lines;
    }
};

// `pairs` gives known address pairs up front. Without them the observer has to discover pairs from
// the traffic.
Observed Observe(const Lines& script, const std::vector<IsoTpPair>& pairs = {}) {
    Observed observed;
    IsoTpObserver observer([&](IsoTpMessage&& message) { observed.messages.push_back(std::move(message)); }, pairs);
    for (const FrameEvent& event : test::FrameScript(script)) observer.Feed(event);
    // Finish() must follow the last Feed(): it flushes a transfer still open, reported as "cut
    // off: no more frames".
    observer.Finish();
    return observed;
}

// Byte i holds i modulo 256 through the cast, so long messages have a recognisable pattern.
Bytes Counting(size_t length) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

// The frames of one transfer of `message` on `id`, a millisecond apart from `ms` on,
// the last padded with AA; with `flowFrom`, a flow control (BS 0) after the first frame.
Lines TransferLines(const std::string& id, const Bytes& message, double ms, const std::string& flowFrom = {}) {
    Lines lines;
    size_t at;
    // Above 4095 bytes the 12-bit length field cannot hold the size, so the escape form is used.
    // It writes 10 00, then a 32-bit length, leaving room for two payload bytes. For 5000 bytes
    // that is 1000 00001388 followed by 0001.
    if (message.size() > 4095) {
        lines.push_back(std::to_string(ms) + " " + id + "#1000" + HexText(static_cast<uint32_t>(message.size()), 8) +
                        BytesHex(std::span(message).first(2)));
        at = 2;
    } else {
        // Normal first frame: 0x1000 | length in four hex digits, then six payload bytes. For 120
        // bytes that is 1078 followed by 00 to 05.
        lines.push_back(std::to_string(ms) + " " + id + "#" +
                        HexText(0x1000 | static_cast<uint32_t>(message.size()), 4) +
                        BytesHex(std::span(message).first(6)));
        at = 6;
    }
    // 300000 is a continue-to-send flow control with block size 0 and STmin 0, so all consecutive
    // frames may follow without another flow control.
    if (!flowFrom.empty()) lines.push_back(std::to_string(ms += 1) + " " + flowFrom + "#300000");
    // Sequence numbers start at 1 and wrap 15 → 0 through the 0x0F mask. A 120-byte message needs
    // 17 consecutive frames, so the wrap is exercised.
    for (uint8_t sequence = 1; at < message.size(); sequence = (sequence + 1) & 0x0F) {
        const size_t n = std::min<size_t>(7, message.size() - at);
        std::string data = HexText(0x20 | sequence, 2) + BytesHex(std::span(message).subspan(at, n));
        while (data.size() < 16) data += "AA";
        lines.push_back(std::to_string(ms += 1) + " " + id + "#" + data);
        at += n;
    }
    return lines;
}

// `pairs` is left empty unless a case needs addressing the observer cannot discover by itself,
// such as extended address bytes.
struct ObserverCase {
    const char* name;
    Lines script;
    Lines expected;
    std::vector<IsoTpPair> pairs = {};
};
using test::PrintTo;

// The OBD mode 09 PID 02 VIN answer expected from the multi-frame scripts. It is 20 bytes, hence
// the first-frame length 0x014.
const std::string VIN_RESPONSE =
    "490201" + BytesHex(Bytes{'W', 'V', 'W', 'Z', 'Z', 'Z', '1', 'J', 'Z', '3', 'W', '3', '8', '6', '7', '5', '2'});

// Script lines are "milliseconds ID#hex", and a trailing " T" marks a frame as sent. Expected
// lines use "ID/address byte" for extended addressing. A receiver shown without having been
// declared comes from pairing the two identifiers seen in flow control or answers. Faults print
// after " ! ".
std::vector<ObserverCase> AllObserverCases() {
    return {
        {"SingleFramesPaddedOrNot",
         {"0 7DF#02010CCCCCCCCCCC T", "1 7E8#04410C1AF8", "2 7E0#0322F190AAAAAAAA"},
         {"7DF>? 010C", "7E8>7E0 410C1AF8", "7E0>7E8 22F190"}},
        {"VinInThreeFramesWithFlowControlAndPadding",
         {"0 7E8#1014490201575657", "1 7E0#300000CCCCCCCCCC", "2 7E8#215A5A5A314A5A33", "3 7E8#2257333836373532"},
         {"7E8>7E0 " + VIN_RESPONSE}},
        {"ConsecutiveFramesWithoutAFlowControlSeen",
         {"0 7E8#1014490201575657", "2 7E8#215A5A5A314A5A33", "3 7E8#2257333836373532"},
         {"7E8>7E0 " + VIN_RESPONSE}},
        {"SequenceNumbersWrapFrom15ToZero",
         TransferLines("7E8", Counting(120), 0, "7E0"),
         {"7E8>7E0 " + BytesHex(Counting(120))}},
        {"LengthAbove4095InTheEscapeForm",
         TransferLines("7E9", Counting(5000), 0, "7E1"),
         {"7E9>7E1 " + BytesHex(Counting(5000))}},
        {"BlocksOfTwoBetweenFlowControls",
         {"0 7E8#1010620102030405", "1 7E0#30020A", "12 7E8#2106070809101112", "23 7E8#2213141516AAAAAA",
          "24 7E0#30020A"},
         {"7E8>7E0 62010203040506070809101112131415"}},
        {"ExtendedAddressingKeepsAddressBytesApart",
         {"0 6F1#12032E0102", "1 6F1#130222F1", "2 612#F1100962F1905758", "3 6F1#12300000", "4 612#F121595A5B5C",
          "5 612#F222010203"},
         {"6F1/12>612/F1 2E0102", "612/F1>6F1/12 62F1905758595A5B5C"},
         {{{0x6F1, false, 0x12}, {0x612, false, 0xF1}}}},
        {"InterleavedPairsKeepTheirOwnTransfers",
         {"0 7E8#1010620102030405", "1 7E9#1010630102030405", "2 7E0#300000", "3 7E1#300000", "4 7E9#21A1A2A3A4A5A6A7",
          "5 7E8#21B1B2B3B4B5B6B7", "6 7E8#22C1C2C3", "7 7E9#22D1D2D3"},
         {"7E8>7E0 620102030405B1B2B3B4B5B6B7C1C2C3", "7E9>7E1 630102030405A1A2A3A4A5A6A7D1D2D3"}},
        {"NormalFixedAddressingAnswersOnSwappedAddresses",
         {"0 18DAF110#100B620102030405", "1 18DA10F1#300000", "2 18DAF110#2106070809101112", "3 18DB33F1#02010D",
          "4 18DAF110#03410D28"},
         {"18DAF110>18DA10F1 6201020304050607080910", "18DB33F1>? 010D", "18DAF110>18DA10F1 410D28"}},
        {"APairFoundByItsFlowControlKeepsItsFirstMessageAndLaterFrames",
         {"0 6A0#100A2E0102030405", "1 6A8#300000", "2 6A0#210607080910", "3 6A8#026E01", "4 6A0#023E00"},
         {"6A0>6A8 2E010203040506070809", "6A8>6A0 6E01", "6A0>6A8 3E00"}},
        {"AnUnknownIdentifierSpeaksIsoTpOnceItsFirstConsecutiveFrameFollows",
         {"0 6B0#100A2E0102030405", "1 6B0#210607080910"},
         {"6B0>? 2E010203040506070809"}},
        {"OtherTrafficIsNotTakenForIsoTp",
         {"0 123#1122334455667788", "1 321#300000", "2 123#1122334455667788", "3 124#0211223344",
          "4 0CF00400#10FF334455667788", "5 18FEF100#300000FF", "6 0CF00400#10FF334455667788"},
         {}},
        {"AMissingConsecutiveFrameBreaksTheTransfer",
         {"0 7E8#1014490201575657", "2 7E8#215A5A5A314A5A33", "3 7E8#2357333836373532", "4 7E8#22AAAAAAAAAAAAAA"},
         {"7E8>7E0 4902015756575A5A5A314A5A33 ! consecutive frame 2 missing"}},
        {"AWrongSequenceNumberBreaksTheTransfer",
         {"0 7E8#1014490201575657", "2 7E8#205A5A5A314A5A33"},
         {"7E8>7E0 490201575657 ! sequence number 0 where 1 was due"}},
        {"ASecondWithoutTheNextFrameIsATimeout",
         {"0 7E8#1014490201575657", "2 7E8#215A5A5A314A5A33", "1100 7E8#2257333836373532"},
         {"7E8>7E0 4902015756575A5A5A314A5A33 ! timed out waiting for consecutive frame 2"}},
        {"ANewFirstFrameInterruptsTheOpenOne",
         {"0 7E8#1014490201575657", "1 7E8#100862F190414243", "2 7E8#214445"},
         {"7E8>7E0 490201575657 ! interrupted by a new first frame", "7E8>7E0 62F1904142434445"}},
        {"ASingleFrameInterruptsTheOpenOne",
         {"0 7E8#1014490201575657", "1 7E8#037F2278"},
         {"7E8>7E0 490201575657 ! interrupted by a single frame", "7E8>7E0 7F2278"}},
        {"AnOverflowEndsTheTransfer",
         {"0 7E0#10202E0102030405", "1 7E8#320000"},
         {"7E0>7E8 2E0102030405 ! the receiver reported an overflow"}},
        {"TheEndOfTheFramesCutsTheTransferOff",
         {"0 7E8#1014490201575657"},
         {"7E8>7E0 490201575657 ! cut off: no more frames"}},
        {"ANonIsoTpFrameOnAKnownIdentifierIsTold",
         {"0 7E8#8F01", "1 7E8#0900112233445566", "2 7E8#300A"},
         {"7E8>7E0 8F01 ! unknown frame type", "7E8>7E0 0900112233445566 ! single frame longer than its frame",
          "7E8>7E0 300A ! flow control shorter than 3 bytes"}},
    };
}

class ObserverCases : public ::testing::TestWithParam<ObserverCase> {};

// Each case feeds its script through a fresh observer and compares every delivered message as
// text.
TEST_P(ObserverCases, Reassembles) {
    const ObserverCase& c = GetParam();
    EXPECT_EQ(Observe(c.script, c.pairs).Shown(), c.expected);
}

// test::CaseName names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(IsoTp, ObserverCases, ::testing::ValuesIn(AllObserverCases()), test::CaseName());

// Script times are in milliseconds and come back in microseconds, so 20 ms becomes 20'000. The
// answer's length 20 comes from first-frame length 0x014. Its flow control (BS 2, STmin 0xF3) is
// the one 7E0 sent between its frames. 7E0 is a physical address, so the request is not
// functional.
TEST(IsoTpObserver, AMessageCarriesItsTimesFramesFlowAndDirection) {
    const Observed observed = Observe({"10 7E0#0322F190 T", "20 7E8#1014490201575657", "21 7E0#3002F3 T",
                                       "22 7E8#215A5A5A314A5A33", "23 7E8#2257333836373532"});
    ASSERT_EQ(observed.messages.size(), 2u);
    const IsoTpMessage& request = observed.messages[0];
    EXPECT_TRUE(request.sent);
    EXPECT_EQ(request.frames, 1u);
    EXPECT_FALSE(request.functional);
    const IsoTpMessage& answer = observed.messages[1];
    EXPECT_FALSE(answer.sent);
    EXPECT_EQ(answer.firstMicros, 20'000);
    EXPECT_EQ(answer.lastMicros, 23'000);
    EXPECT_EQ(answer.frames, 3u);
    EXPECT_EQ(answer.length, 20u);
    ASSERT_TRUE(answer.flow);
    EXPECT_EQ(answer.flow->blockSize, 2);
    EXPECT_EQ(answer.flow->stMin, 0xF3);
}

// Byte 0's high nibble selects the kind. A zero low nibble on a single frame is the escape form,
// where byte 1 carries the length, which a 12-byte frame can use. In 0x1FFF the 12-bit length is
// 4095. A first frame with 00 00 takes a 32-bit length, here 0x00010000 = 65536. Each faulty case
// must produce no frame and the exact fault text.
TEST(IsoTpFrame, ReadsEveryKindAndRefusesWhatIsNone) {
    struct Case {
        Bytes bytes;
        const char* fault;  // null: read
        IsoTpFrameKind kind;
        uint32_t length;
        size_t payload;
    } cases[] = {
        {{0x03, 0x22, 0xF1, 0x90, 0xCC, 0xCC, 0xCC, 0xCC}, nullptr, IsoTpFrameKind::Single, 3, 3},
        {{0x07, 1, 2, 3, 4, 5, 6, 7}, nullptr, IsoTpFrameKind::Single, 7, 7},
        {{0x00, 0x02, 0x10, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, IsoTpFrameKind::Single, 2, 2},  // escape, 12 bytes
        {{0x00, 0x02, 0x10, 0x03}, "single frame of length 0", IsoTpFrameKind::Single, 0, 0},
        {{0x04, 0x22, 0xF1}, "single frame longer than its frame", IsoTpFrameKind::Single, 0, 0},
        {{0x10, 0x08, 1, 2, 3, 4, 5, 6}, nullptr, IsoTpFrameKind::First, 8, 6},
        {{0x1F, 0xFF, 1, 2, 3, 4, 5, 6}, nullptr, IsoTpFrameKind::First, 4095, 6},
        {{0x10, 0x00, 0x00, 0x01, 0x00, 0x00, 1, 2}, nullptr, IsoTpFrameKind::First, 65536, 2},
        {{0x10, 0x00, 0x00, 0x00, 0x0F, 0xFF, 1, 2},
         "first frame escape for a short length",
         IsoTpFrameKind::First,
         0,
         0},
        {{0x10, 0x07, 1, 2, 3, 4, 5, 6},
         "first frame for a message that fits a single frame",
         IsoTpFrameKind::First,
         0,
         0},
        {{0x10}, "first frame without its length", IsoTpFrameKind::First, 0, 0},
        {{0x2F, 1, 2}, nullptr, IsoTpFrameKind::Consecutive, 0, 2},
        {{0x31, 0x00, 0x00}, nullptr, IsoTpFrameKind::FlowControl, 0, 0},
        {{0x30, 0x08}, "flow control shorter than 3 bytes", IsoTpFrameKind::FlowControl, 0, 0},
        {{0x40, 1, 2}, "unknown frame type", IsoTpFrameKind::Single, 0, 0},
        {{}, "frame without data", IsoTpFrameKind::Single, 0, 0},
    };
    for (const Case& c : cases) {
        // Puts the case's bytes into any failure output, since the cases have no names.
        SCOPED_TRACE(BytesHex(c.bytes));
        const IsoTpRead read = ReadIsoTpFrame(c.bytes);
        if (c.fault) {
            EXPECT_FALSE(read.frame);
            EXPECT_STREQ(read.fault, c.fault);
            continue;
        }
        ASSERT_TRUE(read.frame) << read.fault;
        EXPECT_EQ(read.frame->kind, c.kind);
        EXPECT_EQ(read.frame->length, c.length);
        EXPECT_EQ(read.frame->payload.size(), c.payload);
    }
}

// 0x00 to 0x7F count milliseconds, and 0xF1 to 0xF9 count steps of 100 µs. Every other value is
// expected to be read as the 127 ms maximum.
TEST(IsoTpFrame, StMinCountsMillisecondsAndHundredsOfMicroseconds) {
    const std::pair<uint8_t, uint32_t> cases[] = {{0x00, 0},       {0x0A, 10'000}, {0x7F, 127'000}, {0xF1, 100},
                                                  {0xF3, 300},     {0xF9, 900},    {0x80, 127'000}, {0xF0, 127'000},
                                                  {0xFA, 127'000}, {0xFF, 127'000}};
    for (const auto& [raw, micros] : cases) EXPECT_EQ(StMinMicros(raw), micros) << int(raw);
}

// With an extended address byte 0x12 before the protocol byte, the first frame is 12 1014 then
// five payload bytes 0001020304, which is why FirstRoom reports 5. Without padding the maker
// leaves frames at their carried length. The 5000-byte message uses the escape form 10 00
// 00001388.
TEST(IsoTpFrame, AMakerSegmentsWithAddressBytesAndPadding) {
    const IsoTpFrameMaker padded{{0x7E0, false, std::nullopt}, 0xCC};
    const Bytes request{0x22, 0xF1, 0x90};
    const CanFrame single = padded.Single(request);
    EXPECT_EQ(BytesHex(std::span(single.data).first(single.carried)), "0322F190CCCCCCCC");
    const IsoTpFrameMaker addressed{{0x6F1, false, 0x12}, std::nullopt};
    const Bytes message = Counting(20);
    const CanFrame first = addressed.First(message);
    EXPECT_EQ(BytesHex(std::span(first.data).first(first.carried)), "1210140001020304");
    EXPECT_EQ(addressed.FirstRoom(message.size()), 5u);
    const CanFrame flow = addressed.FlowControl(FLOW_CONTINUE, 2, 0x0A);
    EXPECT_EQ(BytesHex(std::span(flow.data).first(flow.carried)), "1230020A");
    const CanFrame big = padded.First(Counting(5000));
    EXPECT_EQ(BytesHex(std::span(big.data).first(big.carried)), "1000000013880001");
}

// ':' separates the two ends of a pair and ',' separates pairs. '/' adds an address byte, read as
// hex in either case. An eight-digit identifier is taken as extended, as 18DAF110 shows. Each
// listed malformed string must throw std::invalid_argument.
TEST(IsoTpEndpoint, PairsAreReadAsWrittenAndRefusedWithTheReason) {
    const std::vector<IsoTpPair> pairs = ParseIsoTpPairs("7E0:7E8,18DA10F1:18DAF110,6f1/12:612/F1");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].first, (IsoTpEndpoint{0x7E0, false, std::nullopt}));
    EXPECT_EQ(pairs[1].second, (IsoTpEndpoint{0x18DAF110, true, std::nullopt}));
    EXPECT_EQ(pairs[2].first, (IsoTpEndpoint{0x6F1, false, 0x12}));
    EXPECT_EQ(EndpointText(pairs[2].second), "612/F1");
    for (const char* bad : {"", "7E0", "7E0:800", "7E0:7E8,", "7E0/12:7E8", "7E0/123:7E8/1", "G:7E8", "7E0:20000000"}) {
        EXPECT_THROW(ParseIsoTpPairs(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace tovrin
