// SPDX-License-Identifier: GPL-3.0-or-later
// J1939: identifier fields, the transport protocol (BAM and RTS/CTS with aborts and
// faults) and DM1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/j1939_id.h"
#include "protocols/hex_text.h"
#include "protocols/j1939_dm1.h"
#include "protocols/j1939_summary.h"
#include "protocols/j1939_transport.h"
#include "support/case_name.h"
#include "support/frame_script.h"

namespace tovrin {
namespace {

// The top three bits give the priority and the low byte is the source. When the PF byte is below
// 0xF0 (PDU1, as with 0xEA), the next byte is the destination and is left out of the PGN:
// 0x18EA0BF9 gives PGN 0xEA00 = 59904 to 0x0B. Otherwise the destination reads 0xFF. The data page
// bit adds 0x10000 to the PGN, and the extended data page bit adds 0x20000.
TEST(J1939Id, FieldsOfBothPduFormatsAndBothDataPages) {
    struct Case {
        uint32_t id;
        uint8_t priority;
        uint32_t pgn;
        uint8_t source, destination;
    } cases[] = {
        {0x0CF00400, 3, 61444, 0x00, 0xFF},  // EEC1, PDU2
        {0x18EAFF00, 6, 59904, 0x00, 0xFF},  // request to all, PDU1
        {0x18EA0BF9, 6, 59904, 0xF9, 0x0B},  // PS is the destination, not part of the PGN
        {0x18DAF110, 6, 0xDA00, 0x10, 0xF1},
        {0x18FECA00, 6, 65226, 0x00, 0xFF},    // DM1
        {0x0DF00400, 3, 0x1F004, 0x00, 0xFF},  // data page
        {0x0EF00400, 3, 0x2F004, 0x00, 0xFF},  // extended data page
        {0x1CEC0000 | 0x3300 | 0xF9, 7, 60416, 0xF9, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexText(c.id, 8));
        const J1939Id id = ReadJ1939Id(c.id);
        EXPECT_EQ(id.priority, c.priority);
        EXPECT_EQ(id.pgn, c.pgn);
        EXPECT_EQ(id.source, c.source);
        EXPECT_EQ(id.destination, c.destination);
        // Building the identifier back from its fields must give the original 29-bit value.
        EXPECT_EQ(MakeJ1939Id(c.priority, c.pgn, c.source, c.destination), c.id);
    }
}

// PGN in decimal, addresses in two hex digits. A broken session still shows whatever data it
// gathered.
std::string Shown(const J1939Message& message) {
    std::string text = "PGN " + std::to_string(message.pgn) + " " + HexText(message.source, 2) + ">" +
                       HexText(message.destination, 2) + " " + BytesHex(message.data);
    if (!message.Whole()) text += " ! " + message.error;
    return text;
}

struct TransportCase {
    const char* name;
    std::vector<std::string> script;
    std::vector<std::string> expected;
};
using test::PrintTo;

// A DM1 with three codes is 14 bytes, two packets by BAM; connections carry PGN 0xE000.
std::vector<TransportCase> AllTransportCases() {
    // BAM "200E0002FFCAFE00": control 0x20, size 0x000E = 14 little-endian, 2 packets, PGN
    // 0x00FECA = 65226. RTS "101700040200E000": 23 bytes in 4 packets, at most 2 per clearance,
    // PGN 0xE000. CTS "110201...": send 2 packets starting at 1. Control 0x13 acknowledges the
    // end, and 0xFF aborts with reason byte 3. Each data packet's first byte is its sequence
    // number, and the fill after the announced size is dropped. 2047 bytes cannot fit 2 packets of
    // 7, and 14 bytes cannot fit 1.
    return {
        {"BroadcastPutTogether",
         {"0 1CECFF00#200E0002FFCAFE00", "50 1CEBFF00#0104FF6E000503BE", "100 1CEBFF00#020003045B000101"},
         {"PGN 65226 00>FF 04FF6E000503BE0003045B000101"}},
        {"ConnectionModeWithTwoClearancesAndTheAcknowledgement",
         {"0 1CEC3300#101700040200E000", "1 1CEC0033#110201FFFF00E000", "2 1CEB3300#0101020304050607",
          "3 1CEB3300#0208091011121314", "4 1CEC0033#110203FFFF00E000", "5 1CEB3300#0315161718192021",
          "6 1CEB3300#042223FFFFFFFFFF", "7 1CEC0033#13170004FF00E000"},
         {"PGN 57344 00>33 0102030405060708091011121314151617181920212223"}},
        {"AClearanceAsksForAPacketAgain",
         {"0 1CEC3300#101000030200E000", "1 1CEC0033#110201FFFF00E000", "2 1CEB3300#0101020304050607",
          "3 1CEB3300#02AAAAAAAAAAAAAA", "4 1CEC0033#110102FFFF00E000", "5 1CEB3300#0208091011121314",
          "6 1CEB3300#031516FFFFFFFFFF"},
         {"PGN 57344 00>33 01020304050607080910111213141516"}},
        {"AClearanceOfNoPacketsHoldsTheConnection",
         {"0 1CEC3300#100900020200E000", "1 1CEC0033#110001FFFF00E000", "1000 1CEC0033#110201FFFF00E000",
          "2000 1CEB3300#0101020304050607", "2100 1CEB3300#020809FFFFFFFFFF"},
         {"PGN 57344 00>33 010203040506070809"}},
        {"TheReceiverAborts",
         {"0 1CEC3300#101700040200E000", "1 1CEC0033#110201FFFF00E000", "2 1CEB3300#0101020304050607",
          "3 1CEC0033#FF03FFFFFF00E000"},
         {"PGN 57344 00>33 01020304050607 ! aborted by 0x33: timeout (3)"}},
        {"AnAbortForAnotherPgnLeavesTheSessionAlone",
         {"0 1CEC3300#100900020200E000", "1 1CEC0033#FF01FFFFFFCAFE00", "2 1CEB3300#0101020304050607",
          "3 1CEB3300#020809FFFFFFFFFF"},
         {"PGN 57344 00>33 010203040506070809"}},
        {"ABadSequenceNumberBreaksABroadcast",
         {"0 1CECFF00#200E0002FFCAFE00", "50 1CEBFF00#0204FF6E000503BE"},
         {"PGN 65226 00>FF  ! sequence number 2 where 1 was due"}},
        {"ABroadcastSilentTooLongTimesOut",
         {"0 1CECFF00#200E0002FFCAFE00", "50 1CEBFF00#0104FF6E000503BE", "900 1CEBFF00#020003045B000101"},
         {"PGN 65226 00>FF 04FF6E000503BE ! timed out after 1 of 2 packets"}},
        {"ANewAnnouncementInterruptsTheOpenOne",
         {"0 1CECFF00#200E0002FFCAFE00", "50 1CEBFF00#0104FF6E000503BE", "60 1CECFF00#20090002FFCAFE00",
          "70 1CEBFF00#0104FF0000000000", "80 1CEBFF00#020000FFFFFFFFFF"},
         {"PGN 65226 00>FF 04FF6E000503BE ! interrupted by a new announcement", "PGN 65226 00>FF 04FF00000000000000"}},
        {"AnImpossibleAnnouncementIsTold",
         {"0 1CECFF00#20FF0702FFCAFE00", "1 1CECFF01#200E0001FFCAFE00"},
         {"PGN 65226 00>FF  ! announcement of 2047 bytes in 2 packets",
          "PGN 65226 01>FF  ! announcement of 14 bytes in 1 packets"}},
        {"DataWithoutAnAnnouncementIsLeftAside", {"0 1CEBFF00#0104FF6E000503BE"}, {}},
        {"TheEndOfTheFramesCutsASessionOff",
         {"0 1CECFF00#200E0002FFCAFE00", "50 1CEBFF00#0104FF6E000503BE"},
         {"PGN 65226 00>FF 04FF6E000503BE ! cut off after 1 of 2 packets"}},
    };
}

class TransportCases : public ::testing::TestWithParam<TransportCase> {};

TEST_P(TransportCases, Reassembles) {
    std::vector<std::string> shown;
    J1939Transport transport([&](J1939Message&& message) { shown.push_back(Shown(message)); });
    // Every scripted frame is a transport frame, so each Feed must report it as taken.
    for (const FrameEvent& event : test::FrameScript(GetParam().script))
        EXPECT_TRUE(transport.Feed(event, ReadJ1939Id(event.frame.id)));
    // Finish() reports a session still open, as the cut-off case expects.
    transport.Finish();
    EXPECT_EQ(shown, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(J1939, TransportCases, ::testing::ValuesIn(AllTransportCases()), test::CaseName());

// PGN 61444 is neither connection management nor data transfer, so Feed must decline it and the
// callback must never run.
TEST(J1939Transport, OtherGroupsAreNotTaken) {
    J1939Transport transport([](J1939Message&&) { ADD_FAILURE(); });
    const FrameEvent event = test::ScriptFrame("0 0CF00400#0064001027000300");
    EXPECT_FALSE(transport.Feed(event, ReadJ1939Id(event.frame.id)));
}

// Builds a message straight from hex, two digits per byte, without going through the transport.
std::string Summary(uint32_t pgn, uint8_t source, uint8_t destination, const std::string& hex) {
    J1939Message message;
    message.pgn = pgn;
    message.source = source;
    message.destination = destination;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        message.data.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return J1939Summary(message);
}

// DM1: the first byte carries the lamps (0x04 amber, 0x10 red stop, 0x40 MIL flashing slowly).
// Then each four-byte entry holds the SPN low bytes (6E00 = 110), FMI in the low five bits, and a
// count. In count byte 0x8A the top bit selects the older SPN order, leaving 10 occurrences.
// Request data is a little-endian PGN (00EE00 = 60928), and "to" appears only for a destination
// other than 0xFF. An address claim from 0xFE reads as Cannot Claim. NAME bytes print in reverse
// order, so 0x00A00001 gives identity 1 and manufacturer 0xA00000 >> 21 = 5.
TEST(J1939Summary, DiagnosticAndNetworkGroupsAreDecoded) {
    const std::tuple<uint32_t, uint8_t, uint8_t, std::string, std::string> cases[] = {
        {J1939_DM1, 0x00, 0xFF, "00FF6E000003FFFF", "J1939 DM1 SA 0x00: SPN 110 FMI 0 \u00D73"},
        {J1939_DM1, 0x00, 0xFF, "04FF6E000501FFFF", "J1939 DM1 SA 0x00: amber warning on; SPN 110 FMI 5 \u00D71"},
        {J1939_DM1, 0x03, 0xFF, "4000000000000000", "J1939 DM1 SA 0x03: MIL flashing slowly; no DTCs"},
        {J1939_DM1, 0x00, 0xFF, "0000000000000000", "J1939 DM1 SA 0x00: no DTCs"},
        // SPN 520192 = 0x7F000: its top three bits ride in the FMI byte.
        {J1939_DM1, 0x00, 0xFF, "10FF00F0E78AFFFF",
         "J1939 DM1 SA 0x00: red stop on; SPN 520192 FMI 7 \u00D710 (older SPN order)"},
        {J1939_DM2, 0x00, 0xFF, "00FF6E000003BE000304",
         "J1939 DM2 SA 0x00: SPN 110 FMI 0 \u00D73, SPN 190 FMI 3 \u00D74"},
        {J1939_REQUEST, 0xF9, 0xFF, "00EE00", "J1939 Request SA 0xF9: PGN 60928"},
        {J1939_REQUEST, 0xF9, 0x00, "CAFE00", "J1939 Request SA 0xF9 to 0x00: PGN 65226"},
        {J1939_ADDRESS_CLAIMED, 0x80, 0xFF, "0100A00000000110",
         "J1939 Address Claimed SA 0x80: NAME 1001000000A00001 (identity 1, manufacturer 5, function 0, industry group "
         "1)"},
        {J1939_ADDRESS_CLAIMED, 0xFE, 0xFF, "0100A00000000110",
         "J1939 Cannot Claim Address SA 0xFE: NAME 1001000000A00001 (identity 1, manufacturer 5, function 0, industry "
         "group 1)"},
        {J1939_ACKNOWLEDGEMENT, 0x00, 0xFF, "01FFFFFFFF00EA00", "J1939 Acknowledgement SA 0x00: NACK PGN 59904"},
        {61444, 0x00, 0xFF, "0064001027000300", "J1939 PGN 61444 SA 0x00"},
        {0xEF00, 0x21, 0x42, "01", "J1939 PGN 61184 SA 0x21 to 0x42"},
    };
    // Streaming the data hex into the failure message identifies the failing case.
    for (const auto& [pgn, source, destination, hex, text] : cases)
        EXPECT_EQ(Summary(pgn, source, destination, hex), text) << hex;
}

}  // namespace
}  // namespace tovrin
