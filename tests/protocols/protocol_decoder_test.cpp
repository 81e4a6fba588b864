// SPDX-License-Identifier: GPL-3.0-or-later
// The decoders together, fed frame by frame: which protocol a message comes out as,
// requests paired with answers across "response pending", and what is owed an answer.
#include "protocols/protocol_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocols/hex_text.h"
#include "support/frame_script.h"

namespace tovrin {
namespace {

// Builds a decoder for the chosen protocols and collects every message it emits into out. It feeds
// the decoder each event test::FrameScript makes from the script lines, then calls Finish after
// the last one, so anything reported only at the end, such as the cut-off transfer below, is in
// the result too.
std::vector<DecodedMessage> Decode(const ProtocolChoice& choice, const std::vector<std::string>& script) {
    std::vector<DecodedMessage> out;
    ProtocolDecoder decoder(choice, {}, [&](DecodedMessage&& message) { out.push_back(std::move(message)); });
    for (const FrameEvent& event : test::FrameScript(script)) decoder.Feed(event);
    decoder.Finish();
    return out;
}

// A message that is not Whole shows its error after "! " in place of its text, which is how
// failures read in the expectations, e.g. "uds ! no final response to ...".
std::vector<std::string> Texts(const std::vector<DecodedMessage>& messages) {
    std::vector<std::string> texts;
    for (const DecodedMessage& m : messages)
        texts.push_back(std::string(ProtocolName(m.protocol)) + " " + (m.Whole() ? m.text : "! " + m.error));
    return texts;
}

// Script times are milliseconds, since the frame at 6003 gives micros 6'003'000. The request 22
// F190 leaves at 0 and the ECU answers 7F 22 78 twice. It then sends a first frame announcing
// 0x014 = 20 bytes with 6 carried, gets the flow control marked T, and sends two consecutive
// frames of 7 bytes each: 6 + 7 + 7 = 20.
const std::vector<std::string> VIN_AFTER_PENDING = {
    "0 7E0#0322F190 T",  "30 7E8#037F2278",           "2500 7E8#037F2278",         "6000 7E8#101462F190575657",
    "6001 7E0#300000 T", "6002 7E8#215A5A5A314A5A33", "6003 7E8#2257333836373532",
};

TEST(ProtocolDecoder, AnAnswerAfterResponsePendingIsPairedWithItsRequest) {
    const std::vector<DecodedMessage> out = Decode({.uds = true}, VIN_AFTER_PENDING);
    ASSERT_EQ(Texts(out), (std::vector<std::string>{
                              "uds ReadDataByIdentifier F190",
                              "uds ReadDataByIdentifier negative response requestCorrectlyReceived-ResponsePending",
                              "uds ReadDataByIdentifier negative response requestCorrectlyReceived-ResponsePending",
                              "uds ReadDataByIdentifier F190 VIN = WVWZZZ1JZ3W386752",
                          }));
    // Two pendings kept the request open past the 2 s a plain answer gets.
    const DecodedMessage& answer = out[3];
    // The paired request time is that of the request frame itself, at 0, not of either pending
    // answer.
    EXPECT_EQ(answer.requestMicros, 0);
    EXPECT_EQ(answer.pendings, 2u);
    // The answer is stamped with its last consecutive frame at 6003 ms, not with its first frame
    // at 6000.
    EXPECT_EQ(answer.micros, 6'003'000);
    EXPECT_EQ(answer.source, 0x7E8u);
    EXPECT_EQ(answer.destination, 0x7E0u);
    // data is the reassembled 20-byte payload, 62 F190 followed by the 17 VIN bytes, with the
    // ISO-TP headers stripped.
    EXPECT_EQ(BytesHex(answer.data), "62F1905756575A5A5A314A5A3357333836373532");
    ASSERT_TRUE(answer.uds);
    EXPECT_EQ(answer.uds->records.at(0).did, 0xF190);
    EXPECT_TRUE(out[0].sent);
}

TEST(ProtocolDecoder, ARequestOwedAnAnswerIsToldWhenItsTimeRunsOut) {
    // The frames on 123 decode as nothing and only move time on; the last one lies 5100 ms after
    // the pending answer at 2700.
    const std::vector<DecodedMessage> out =
        Decode({.uds = true, .obd = true}, {"0 7E0#0322F18C T", "1 7E0#023E80 T", "100 7DF#02010D T", "2500 123#00",
                                            "2600 7E1#0322F190 T", "2700 7E9#037F2278", "7800 123#00"});
    EXPECT_EQ(Texts(out), (std::vector<std::string>{
                              "uds ReadDataByIdentifier F18C",
                              "uds TesterPresent zeroSubFunction (suppress positive response)",
                              "obd OBD 01 0D vehicle speed",
                              "uds ReadDataByIdentifier F190",
                              "uds ReadDataByIdentifier negative response requestCorrectlyReceived-ResponsePending",
                              "uds ! no final response to ReadDataByIdentifier F190",
                          }));
    // F18C was replaced by the suppressed TesterPresent to the same ECU, which owes nothing;
    // a functional request owes nothing either.
    EXPECT_EQ(out[5].source, 0x7E1u);
    EXPECT_EQ(out[5].destination, 0x7E9u);
    EXPECT_EQ(BytesHex(out[5].data), "22F190");
}

TEST(ProtocolDecoder, EveryEcuAnsweringAFunctionalRequestIsPaired) {
    // One functional request on 7DF is answered by two ECUs, 7E8 and 7E9, and each answer is
    // paired with it.
    const std::vector<DecodedMessage> out =
        Decode({.obd = true}, {"0 7DF#02010C T", "10 7E8#04410C1AF8", "12 7E9#04410C0000"});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].requestMicros, 0);
    EXPECT_EQ(out[2].requestMicros, 0);
    // Engine speed is (256·A + B) / 4, so 00 00 gives 0 rpm, while 7E8's 1A F8 gives 6904 / 4 =
    // 1726 rpm.
    EXPECT_EQ(out[2].text, "OBD 01 0C engine speed = 0 rpm");
    EXPECT_FALSE(out[0].destination);  // to every ECU
}

TEST(ProtocolDecoder, EachMessageComesOutOnceAsTheHighestProtocolChosen) {
    // The script holds an OBD request and its answer and a single-frame TesterPresent. It also
    // holds a 9-byte transfer: a first frame carrying 6 bytes, a flow control from 7E8, and a
    // consecutive frame with the last 3 bytes.
    const std::vector<std::string> script = {"0 7DF#02010C T",  "10 7E8#04410C1AF8",
                                             "20 7E0#023E00 T", "30 7E0#1009AABBCCDDEEFF T",
                                             "31 7E8#300000",   "32 7E0#21010203"};
    // With ISO-TP alone each transfer comes out as a bare byte count; the flow control frame gives
    // no message in any of these runs.
    EXPECT_EQ(Texts(Decode({.isoTp = true}, script)),
              (std::vector<std::string>{"isotp ISO-TP 2 bytes", "isotp ISO-TP 4 bytes", "isotp ISO-TP 2 bytes",
                                        "isotp ISO-TP 9 bytes in 2 frames"}));
    // With all three chosen each transfer comes out once, under the highest protocol that reads
    // it; the 9-byte one, starting AA, stays ISO-TP.
    EXPECT_EQ(Texts(Decode({.isoTp = true, .uds = true, .obd = true}, script)),
              (std::vector<std::string>{"obd OBD 01 0C engine speed", "obd OBD 01 0C engine speed = 1726 rpm",
                                        "uds TesterPresent zeroSubFunction", "isotp ISO-TP 9 bytes in 2 frames"}));
    // With UDS alone the OBD exchange and the 9-byte transfer give nothing.
    EXPECT_EQ(Texts(Decode({.uds = true}, script)), (std::vector<std::string>{"uds TesterPresent zeroSubFunction"}));
    // A broken transfer is told whichever of the three is chosen.
    EXPECT_EQ(Texts(Decode({.obd = true}, {"0 7E8#1014490201575657"})),
              (std::vector<std::string>{"isotp ! cut off: no more frames"}));
}

TEST(ProtocolDecoder, J1939GivesEveryExtendedFrameAndPutsTransportsTogether) {
    // Priority is the top three bits of the 29-bit identifier, so 0x0CF00400 gives 3, and PF F0
    // makes PGN 0xF004 = 61444 a broadcast with destination 0xFF. The 11-bit frame on 123 gives
    // nothing. 1CECFF00 announces (control byte 20) 0x000E = 14 bytes in 2 packets for PGN CA FE
    // 00 = 65226, and the two 1CEB packets carry 7 bytes each.
    const std::vector<DecodedMessage> out =
        Decode({.j1939 = true},
               {"0 0CF00400#0064001027000300", "1 123#00", "2 1CECFF00#200E0002FFCAFE00", "3 18FECA00#00FF6E000003FFFF",
                "52 1CEBFF00#0104FF6E000503BE", "102 1CEBFF00#020003045B000101", "103 18EA00F9#CAFE00"});
    // The single-frame DM1 at 3 ms has lamp bytes 00 FF and one DTC, 6E 00 00 03, read as SPN 110,
    // FMI 0, count 3. The transported DM1's lamp byte 04 sets amber warning, and its 14 bytes are
    // 2 lamp bytes plus three 4-byte DTCs; for example BE 00 03 04 reads as SPN 190, FMI 3, count
    // 4.
    ASSERT_EQ(Texts(out), (std::vector<std::string>{
                              "j1939 J1939 PGN 61444 SA 0x00",
                              "j1939 J1939 DM1 SA 0x00: SPN 110 FMI 0 \u00D73",
                              "j1939 J1939 DM1 SA 0x00: amber warning on; SPN 110 FMI 5 \u00D73, SPN 190 FMI 3 "
                              "\u00D74, SPN 91 FMI 1 \u00D71",
                              "j1939 J1939 Request SA 0xF9 to 0x00: PGN 65226",
                          }));
    EXPECT_EQ(out[0].priority, 3);
    EXPECT_EQ(out[0].pgn, 61444u);
    EXPECT_EQ(out[0].destination, 0xFFu);
    EXPECT_EQ(out[2].priority, 7);  // the transport's own
    // The reassembled DM1 is stamped with its last packet at 102 ms.
    EXPECT_EQ(out[2].micros, 102'000);
    ASSERT_TRUE(out[2].diagnosis);
    EXPECT_EQ(out[2].diagnosis->dtcs.size(), 3u);
    // 18EA00F9 has PF EA, below F0, so its PS byte 00 is the destination and F9 is the source.
    EXPECT_EQ(out[3].destination, 0x00u);
}

}  // namespace
}  // namespace tovrin
