// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "link/packet.h"
#include "support/case_name.h"
#include "support/hex.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using test::Hex;
using test::ToHex;

// Copies the fixed-size SettingsPacket into Bytes. Every case's build then returns the same type,
// whichever builder it calls.
Bytes AsBytes(const SettingsPacket& p) { return Bytes(p.begin(), p.end()); }

// The frame's length is taken from the data given. An empty list therefore gives a zero-length
// frame, and bytes past data.size() keep the CanFrame's defaults.
CanFrame Frame(uint32_t id, FrameFormat format, FrameType type, Bytes data) {
    CanFrame f;
    f.id = id;
    f.format = format;
    f.type = type;
    f.length = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data.begin());
    return f;
}

// The base for the Start cases: extended frames, the three numbers zero and noRetransmit false.
// Each Start case changes one field from here, so its expected packet differs from the base in a
// few bytes only.
StartSettings ExtendedNormal() { return {FrameFormat::Extended, 0, 0, 0, false}; }

// build is a std::function so that one table can hold builders of different packet types. expected
// is text for Hex.
struct BuilderCase {
    const char* name;
    std::function<Bytes()> build;
    const char* expected;
};

// Every packet the converter's users have seen quoted, byte for byte.
const BuilderCase CASES[] = {
    {"BusStateQuery", [] { return AsBytes(BuildBusStateQuery()); }, "AA 55 04 00x16 04"},
    {"FramePacketStandardData",
     [] {
         // The expected text is FRAME_PACKET from the assembler test, which ties the builder and
         // the assembler to the same bytes.
         return AsBytes(BuildFramePacket(Frame(0x123, FrameFormat::Standard, FrameType::Data, {0x11, 0x22})));
     },
     "AA 55 01 01 01 23 01 00 00 02 11 22 00x7 5C"},
    {"TransparentConfirmedExtended",
     [] {
         // Fields in order: cancelled flag, format, then two identifiers. The Standard case below
         // differs only in format, and in the packet only the byte after 07 00 and the last byte
         // change (02 to 01, 87 to 86).
         return AsBytes(BuildTransparentPacket({false, FrameFormat::Extended, 0x456, 0x123}));
     },
     "AA 55 07 00 02 56 04 00 00 23 01 00 00 00x6 87"},
    {"TransparentConfirmedStandard",
     [] {
         return AsBytes(BuildTransparentPacket({false, FrameFormat::Standard, 0x456, 0x123}));
     },
     "AA 55 07 00 01 56 04 00 00 23 01 00 00 00 00 00 00 00 00 86"},
    {"TransparentCancelledExtended",
     [] {
         // Cancelled, with both identifiers zero.
         return AsBytes(BuildTransparentPacket({true, FrameFormat::Extended, 0, 0}));
     },
     "AA 55 07 AA 02 00x14 B3"},
    {"TransparentFullWidthIdentifier",
     [] {
         // 0x1FFFFFFF is the largest 29-bit identifier, so all four of its bytes are non-zero in
         // the packet.
         return AsBytes(BuildTransparentPacket({false, FrameFormat::Extended, 0x1FFFFFFF, 0}));
     },
     "AA 55 07 00 02 FF FF FF 1F 00x10 25"},
    {"ReceiveIdsTwo",
     [] {
         // The expected packet holds 0x12345678 as 78 56 34 12, the low byte first, followed by
         // the second identifier.
         const uint32_t ids[] = {0x12345678, 0x123};
         return BuildReceiveIdsPacket(ids);
     },
     "AA 55 10 02 78 56 34 12 23 01 00 00 4A"},
    {"ReceiveIdsOneAndTwo",
     [] {
         const uint32_t ids[] = {1, 2};
         return BuildReceiveIdsPacket(ids);
     },
     "AA 55 10 02 01 00 00 00 02 00 00 00 15"},
    {"ReceiveIdsNone", [] { return BuildReceiveIdsPacket({}); }, "AA 55 10 00 10"},
    {"DataPacketStandardData",
     [] {
         // The short data packet form, the one the assembler's stream cases read back.
         return BuildDataPacket(Frame(0x123, FrameFormat::Standard, FrameType::Data, {0x11, 0x22}));
     },
     "AA C2 23 01 11 22 55"},
    {"DataPacketExtendedRemote",
     [] { return BuildDataPacket(Frame(0x18FF0001, FrameFormat::Extended, FrameType::Remote, {})); },
     "AA F0 01 00 FF 18 55"},
    {"DataPacketStandardEmpty",
     [] { return BuildDataPacket(Frame(0x123, FrameFormat::Standard, FrameType::Data, {})); }, "AA C0 23 01 55"},
    {"Start250kExtendedNormal", [] { return AsBytes(BuildStartPacket(5, ExtendedNormal())); },
     "AA 55 12 05 02 00x14 19"},
    {"StartFilterBytesLowFirst",
     [] {
         // filterId appears as 78 56 34 12, low byte first, as the case's name says.
         StartSettings s = ExtendedNormal();
         s.filterId = 0x12345678;
         return AsBytes(BuildStartPacket(5, s));
     },
     "AA 55 12 05 02 78 56 34 12 00x10 2D"},
    {"StartNoRetransmit",
     [] {
         // Compared with Start250kExtendedNormal, only one byte turns from 00 to 01, along with
         // the last byte (19 to 1A).
         StartSettings s = ExtendedNormal();
         s.noRetransmit = true;
         return AsBytes(BuildStartPacket(5, s));
     },
     "AA 55 12 05 02 00x9 01 00x4 1A"},
    {"StartCustomBs5Bs4Prescaler12",
     [] {
         // The braced timing has four values; 5, 4 and 12 appear as 05 04 0C in the packet.
         return AsBytes(BuildStartCustomPacket({0, 5, 4, 12}, ExtendedNormal()));
     },
     "AA 55 13 01 02 00x8 00 05 04 0C 00 00 2B"},
    {"StartCustomNoRetransmit",
     [] {
         // The same timing with noRetransmit set. Compared with the case above, the byte after 13
         // goes from 01 to 00 and the last byte from 2B to 2A.
         StartSettings s = ExtendedNormal();
         s.noRetransmit = true;
         return AsBytes(BuildStartCustomPacket({0, 5, 4, 12}, s));
     },
     "AA 55 13 00 02 00x8 00 05 04 0C 00 00 2A"},
    {"ComBaud115200", [] { return AsBytes(BuildComBaudPacket(2)); }, "AA 55 06 02 00x15 08"},
    {"ComBaud2000000", [] { return AsBytes(BuildComBaudPacket(0)); }, "AA 55 06 00 00x15 06"},
    {"ComBaud9600", [] { return AsBytes(BuildComBaudPacket(5)); }, "AA 55 06 05 00x15 0B"},
};

class PacketBuilder : public ::testing::TestWithParam<BuilderCase> {};

// Compares hex text rather than raw bytes, so a failure prints both packets readably.
TEST_P(PacketBuilder, GivesTheQuotedBytes) { EXPECT_EQ(ToHex(GetParam().build()), ToHex(Hex(GetParam().expected))); }

INSTANTIATE_TEST_SUITE_P(Quoted, PacketBuilder, ::testing::ValuesIn(CASES), test::CaseName());

// 300 identifiers go in, but only 255 are carried: 4 × 255 + 5 = 1025 bytes, with byte 3 holding
// the count 255. The last byte must equal ChecksumOf over every byte before it.
TEST(ReceiveIdsPacket, CarriesAtMost255IdentifiersWithItsChecksumLast) {
    const std::vector<uint32_t> ids(300, 0x01020304);
    const Bytes packet = BuildReceiveIdsPacket(ids);
    ASSERT_EQ(packet.size(), 4u * 255 + 5);
    EXPECT_EQ(packet[3], 255);
    EXPECT_EQ(packet.back(), ChecksumOf(packet, packet.size() - 1));
}

// The report from the assembler test. Changing only byte 19, its last, by one must make the check
// fail.
TEST(Checksum, ReceivedBusStateReportIsGoodOnlyWithItsOwnLastByte) {
    SettingsPacket report{};
    const Bytes quoted = Hex("AA 55 04 10 05 00 01 00 03 00x10 1D");
    std::copy(quoted.begin(), quoted.end(), report.begin());
    EXPECT_TRUE(HasGoodChecksum(report));
    report[19] = 0x1E;
    EXPECT_FALSE(HasGoodChecksum(report));
}

// A round trip with a full eight data bytes, so both length and carried come back as 8.
TEST(DecodeDataPacket, ReadsBackWhatWasBuilt) {
    const CanFrame sent = Frame(0x18FF0001, FrameFormat::Extended, FrameType::Data, {1, 2, 3, 4, 5, 6, 7, 8});
    const CanFrame got = DecodeDataPacket(BuildDataPacket(sent));
    EXPECT_EQ(got.id, sent.id);
    EXPECT_TRUE(got.extended());
    EXPECT_FALSE(got.remote());
    EXPECT_EQ(got.length, 8);
    EXPECT_EQ(got.carried, 8);
    EXPECT_EQ(got.data, sent.data);
}

// Setting byte 9 to 12 and getting length 12 shows that length is read from byte 9. carried stays
// at 8, the most the data field holds.
TEST(DecodeFramePacket, KeepsAnOverlongLengthButTakesOnlyTheEightDataBytes) {
    SettingsPacket p = BuildFramePacket(Frame(0x7FF, FrameFormat::Standard, FrameType::Remote, {9, 9}));
    p[9] = 12;
    const CanFrame got = DecodeFramePacket(p);
    EXPECT_EQ(got.id, 0x7FFu);
    EXPECT_FALSE(got.extended());
    EXPECT_TRUE(got.remote());
    EXPECT_EQ(got.length, 12);
    EXPECT_EQ(got.carried, 8);
}

}  // namespace
}  // namespace tovrin
