// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/assembler.h"
#include "support/case_name.h"
#include "support/hex.h"
#include "support/recording_sink.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using test::Hex;
using test::RecordingSink;

// The report every stream case built on it shares: WrongChecksumThenNextByteStartsAPacket repeats
// it with only its last byte changed from 1D to 1E, DoubledStartByteLosesThePacket puts one more
// AA in front of it, and PacketCutOffWaitsForItsRestWithoutTimeLimit feeds it in two parts.
const char* const BUS_STATE_REPORT = "AA 55 04 10 05 00 01 00 03 00x10 1D";
// The same text the FramePacketStandardData builder case expects. The assembler therefore reads
// back exactly what BuildFramePacket writes, and it gives both a frame event and an offer for it.
const char* const FRAME_PACKET = "AA 55 01 01 01 23 01 00 00 02 11 22 00x7 5C";
// A DataPacket with a wrong end byte and thirteen more bytes whose last fits as a checksum.
const char* const BROKEN_DATA_PACKET_GOOD_SUM = "AA C2 23 01 11 22 66 00x12 BD";

// The event the sink is expected to log for a packet handed on whole. The text goes through Hex
// and then ToHex, so the expected string uses ToHex's own spelling rather than the literal as
// written.
std::string Offer(const char* packet) { return "answer offer " + test::ToHex(Hex(packet)); }

// One case: the bytes fed one at a time, and every event the sink must hold afterwards, in order.
// An empty list means nothing may be handed over.
struct StreamCase {
    const char* name;
    std::string stream;
    std::vector<std::string> events;
};

// Joins with the single space the byte strings use, so that two packet strings read as one stream.
std::string Join(std::string a, const std::string& b) { return a + " " + b; }
std::string Join(std::string a, const std::string& b, const std::string& c) { return Join(Join(a, b), c); }

// Events are compared as one whole vector, so an extra, missing or reordered event fails a case
// just as a wrong one does.
const StreamCase CASES[] = {
    {"StandardDataPacket", "AA C2 23 01 11 22 55", {"frame std data 123 [2] 11 22"}},
    {"EmptyDataPacket", "AA C0 23 01 55", {"frame std data 123 [0]"}},
    {"ExtendedRemotePacket", "AA F0 01 00 FF 18 55", {"frame ext remote 18FF0001 [0]"}},
    {"TwentyByteDataPacketIsTakenAsData",
     "AA ED 01 02 03 04 00x13 55",
     {"frame ext data 4030201 [13] 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
    {"BusStateReportThenItsOffer", BUS_STATE_REPORT, {"bus state 10 05 00 01 00 03", Offer(BUS_STATE_REPORT)}},
    {"WrongChecksumThenNextByteStartsAPacket",
     "AA 55 04 10 05 00 01 00 03 00x10 1E AA C2 23 01 11 22 55",
     {"frame std data 123 [2] 11 22"}},
    {"FramePacketThenItsOffer", FRAME_PACKET, {"frame std data 123 [2] 11 22", Offer(FRAME_PACKET)}},
    {"OtherSettingsPacketIsOnlyOffered", "AA 55 06 03 00x15 09", {Offer("AA 55 06 03 00x15 09")}},
    {"BadEndByteIsTestedAsSettingsPacket", BROKEN_DATA_PACKET_GOOD_SUM, {Offer(BROKEN_DATA_PACKET_GOOD_SUM)}},
    {"BadEndByteWithBadSumGivesNothing", "AA C2 23 01 11 22 66 00x12 BE AA C0 23 01 55", {"frame std data 123 [0]"}},
    {"OverlongExtendedPacketIsCutAtTwenty", "AA EE 00x17 EE AA C0 23 01 55", {"frame std data 123 [0]"}},
    {"BadSecondByteDropsTheStartOnly", "AA 00 AA C2 23 01 11 22 55", {"frame std data 123 [2] 11 22"}},
    {"DoubledStartByteLosesThePacket", Join("AA", BUS_STATE_REPORT), {}},
    {"NoiseBetweenPacketsIsDropped",
     "00 12 FF 55 AA C0 23 01 55 C2 13 AA C0 24 01 55",
     {"frame std data 123 [0]", "frame std data 124 [0]"}},
    {"PacketsBackToBack",
     Join("AA C0 23 01 55", FRAME_PACKET, "AA F0 01 00 FF 18 55"),
     {"frame std data 123 [0]", "frame std data 123 [2] 11 22", Offer(FRAME_PACKET), "frame ext remote 18FF0001 [0]"}},
};

class AssemblerStream : public ::testing::TestWithParam<StreamCase> {};

// Each byte is a separate Feed call, so a packet's bounds never line up with the calls. This is
// the situation the assembler must handle.
TEST_P(AssemblerStream, HandsOverExactlyTheseEvents) {
    const StreamCase& c = GetParam();
    RecordingSink sink;
    RxAssembler assembler;
    for (const uint8_t b : Hex(c.stream)) assembler.Feed(b, sink);
    EXPECT_EQ(sink.events, c.events);
}

// test::CaseName gives each instance its case's name, so a failure names the rule that broke.
INSTANTIATE_TEST_SUITE_P(Streams, AssemblerStream, ::testing::ValuesIn(CASES), test::CaseName());

// After 11 bytes the assembler must hold its place at index 11 and emit nothing. The rest of the
// report then gives the report and its offer, and the index returns to 0. No clock is involved, so
// a pause between reads keeps the partial packet.
TEST(Assembler, PacketCutOffWaitsForItsRestWithoutTimeLimit) {
    RecordingSink sink;
    RxAssembler assembler;
    const Bytes report = Hex(BUS_STATE_REPORT);
    for (size_t i = 0; i < 11; ++i) assembler.Feed(report[i], sink);
    EXPECT_EQ(assembler.index(), 11);
    EXPECT_TRUE(sink.events.empty());
    for (size_t i = 11; i < report.size(); ++i) assembler.Feed(report[i], sink);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(assembler.index(), 0);
}

// All 256 byte values, four rounds over, reach the assembler in whatever state the previous bytes
// left it. After every single byte, index() must lie in the range 0 to 19.
TEST(Assembler, IndexStaysWithinTheBufferForAnyByte) {
    RecordingSink sink;
    RxAssembler assembler;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b) {
            assembler.Feed(static_cast<uint8_t>(b), sink);
            ASSERT_GE(assembler.index(), 0);
            ASSERT_LT(assembler.index(), 20);
        }
    }
}

// A handler that feeds bytes itself (a nested delivery) must not change the frame it holds.
struct ReenteringSink : RecordingSink {
    // Must be set before any byte is fed, because OnFrame feeds through it.
    RxAssembler* assembler = nullptr;
    // Feeds the start of another packet before recording. If the handed-over frame referred to the
    // assembler's buffer, the recorded frame would show the new bytes. Those four bytes never
    // complete a packet, so they add no event.
    void OnFrame(const CanFrame& frame) override {
        for (const uint8_t b : Hex("AA C0 24 01")) assembler->Feed(b, *this);
        RecordingSink::OnFrame(frame);
    }
};

// Exactly one event is expected: the nested bytes leave only a partial packet behind, and the
// first frame must still read 123 with 11 22.
TEST(Assembler, FrameHandedOverSurvivesFeedingFromInsideTheHandler) {
    ReenteringSink sink;
    RxAssembler assembler;
    sink.assembler = &assembler;
    for (const uint8_t b : Hex("AA C2 23 01 11 22 55")) assembler.Feed(b, sink);
    EXPECT_EQ(sink.events, std::vector<std::string>{"frame std data 123 [2] 11 22"});
}

}  // namespace
}  // namespace tovrin
