// SPDX-License-Identifier: GPL-3.0-or-later
// UDS and OBD-II messages decoded from their bytes: the reference's examples and the
// traps it names (0x7F, pending, suppress bit, bitmap order, negative temperatures,
// the DTC count byte).
#include <gtest/gtest.h>

#include <string>

#include "protocols/obd_decoder.h"
#include "protocols/uds_decoder.h"
#include "protocols/uds_names.h"

namespace tovrin {
namespace {

// Parses two hex digits at a time into bytes, so "7F22" gives {0x7F, 0x22}. A trailing odd digit
// is dropped, and an empty string gives no bytes. std::stoul throws on a pair that is not hex.
Bytes FromHex(const std::string& digits) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Turns each character into two upper-case hex digits, so "A" becomes "41". The cases can then
// write text payloads such as a VIN next to hex headers.
std::string Ascii(const std::string& text) {
    std::string hex;
    char b[3];
    for (const unsigned char c : text) {
        std::snprintf(b, sizeof b, "%02X", c);
        hex += b;
    }
    return hex;
}

// Seventeen characters, the length the VIN answers are expected to carry and to print back
// unchanged.
const std::string VIN = "WVWZZZ1JZ3W386752";

// Decodes the request first, when one is given, and hands it to the answer's decode so that a
// multi-identifier answer can be split at the identifiers the request asked for. A message the UDS
// decoder refuses prints as "(not UDS)".
std::string UdsText(const std::string& hex, const std::string& requestHex = {}) {
    std::optional<UdsMessage> request;
    if (!requestHex.empty()) request = DecodeUds(FromHex(requestHex));
    const std::optional<UdsMessage> message = DecodeUds(FromHex(hex), request ? &*request : nullptr);
    return message ? message->text : "(not UDS)";
}

// Worked values: "5003003201F4" gives P2 = 0x0032 = 50 ms, and P2* = 0x01F4 = 500, shown as 5000
// ms (ten times the raw value). In "5902FF..." the FF is the availability mask, and each record is
// three DTC bytes plus a status byte. In "5901FF010003" the count is 0x0003 = 3. "7F0112" names
// service 0x01, so UDS leaves it to the OBD decoder. "7F22" lacks its code byte.
TEST(UdsDecoder, SummariesUseTheStandardsNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"22F190", "ReadDataByIdentifier F190"},
        {"62F190" + Ascii(VIN), "ReadDataByIdentifier F190 VIN = " + VIN},
        {"7F2231", "ReadDataByIdentifier negative response requestOutOfRange"},
        {"7F1978", "ReadDTCInformation negative response requestCorrectlyReceived-ResponsePending"},
        {"3E00", "TesterPresent zeroSubFunction"},
        {"3E80", "TesterPresent zeroSubFunction (suppress positive response)"},
        {"7E00", "TesterPresent zeroSubFunction positive response"},
        {"1003", "DiagnosticSessionControl extendedDiagnosticSession"},
        {"5003003201F4", "DiagnosticSessionControl extendedDiagnosticSession positive response P2 50 ms P2* 5000 ms"},
        {"2701", "SecurityAccess requestSeed 01"},
        {"6701AABBCCDD", "SecurityAccess requestSeed 01 positive response AABBCCDD"},
        {"2702112233", "SecurityAccess sendKey 02 112233"},
        {"1902FF", "ReadDTCInformation reportDTCByStatusMask FF"},
        {"5902FF012C132FC1008709",
         "ReadDTCInformation reportDTCByStatusMask positive response: 012C13 status 2F, C10087 status 09"},
        {"590AFF", "ReadDTCInformation reportSupportedDTC positive response: no DTCs"},
        {"5901FF010003", "ReadDTCInformation reportNumberOfDTCByStatusMask positive response: 3 DTCs"},
        {"2EF198" + Ascii("WS-42"), "WriteDataByIdentifier F198 repair shop code = WS-42"},
        {"6EF198", "WriteDataByIdentifier F198 repair shop code written"},
        {"31010203", "RoutineControl startRoutine 0203"},
        {"1101", "ECUReset hardReset"},
        {"8502", "ControlDTCSetting off"},
        {"7F3E11", "TesterPresent negative response serviceNotSupported"},
        {"7F2295", "ReadDataByIdentifier negative response reservedForSpecificConditionsNotCorrect"},
        {"7F22F3", "ReadDataByIdentifier negative response vehicleManufacturerSpecificConditionsNotCorrect"},
        {"7F223B", "ReadDataByIdentifier negative response ISOSAEReserved"},
        {"010C", "(not UDS)"},
        {"410C1AF8", "(not UDS)"},
        {"7F0112", "(not UDS)"},
        {"7F22", "(not UDS)"},
        {"FF00", "(not UDS)"},
        {"", "(not UDS)"},
    };
    // Streaming the hex into the failure message shows which case broke.
    for (const auto& [hex, text] : cases) EXPECT_EQ(UdsText(hex), text) << hex;
}

// In "1083" the top bit 0x80 is the suppress flag and is stripped from the sub-function, leaving
// 0x03. 0x19 is expected to keep 0x82 whole with no suppress flag. Only the negative code 0x78
// counts as pending, while 0x31 does not.
TEST(UdsDecoder, TheSuppressBitCountsOnlyForServicesWithASubFunction) {
    EXPECT_TRUE(DecodeUds(FromHex("3E80"))->suppressPositive);
    EXPECT_TRUE(DecodeUds(FromHex("1083"))->suppressPositive);
    EXPECT_EQ(DecodeUds(FromHex("1083"))->subFunction, 0x03);
    EXPECT_FALSE(DecodeUds(FromHex("22F190"))->suppressPositive);  // 0x22 has no sub-function
    EXPECT_FALSE(DecodeUds(FromHex("1982"))->suppressPositive);    // answered with its sub-function whole
    EXPECT_TRUE(DecodeUds(FromHex("7F1978"))->Pending());
    EXPECT_FALSE(DecodeUds(FromHex("7F1931"))->Pending());
}

// The answer packs three identifiers back to back with no lengths. Only the request's list of DIDs
// F190, F18C and F187 tells the decoder where each value ends.
TEST(UdsDecoder, AnAnswerWithSeveralIdentifiersIsSplitOnlyWithItsRequest) {
    const std::string answer = "62F190" + Ascii(VIN) + "F18C" + Ascii("SN0042") + "F187" + Ascii("PN-7");
    EXPECT_EQ(
        UdsText(answer, "22F190F18CF187"),
        "ReadDataByIdentifier F190 VIN = " + VIN + ", F18C ECU serial number = SN0042, F187 spare part number = PN-7");
    // records[1] is the F18C value, and it must hold exactly the six serial-number bytes.
    const std::optional<UdsMessage> request = DecodeUds(FromHex("22F190F18CF187"));
    const std::optional<UdsMessage> split = DecodeUds(FromHex(answer), &*request);
    ASSERT_EQ(split->records.size(), 3u);
    EXPECT_EQ(split->records[1].value, FromHex(Ascii("SN0042")));
    // Without its request there is no telling where the VIN's neighbour starts.
    const std::optional<UdsMessage> alone = DecodeUds(FromHex(answer));
    ASSERT_EQ(alone->records.size(), 1u);
    EXPECT_EQ(alone->records[0].did, 0xF190);
    // An identifier of unknown length whose neighbour's number appears twice stays whole.
    EXPECT_EQ(UdsText("62F18C" + Ascii("A") + "F187" + "F187" + Ascii("B"), "22F18CF187"),
              "ReadDataByIdentifier F18C ECU serial number = 41F187F18742");
}

// Same shape as UdsText, but with no request context. A refused message prints as "(not OBD)".
std::string ObdText(const std::string& hex) {
    const std::optional<ObdMessage> message = DecodeObd(FromHex(hex));
    return message ? message->text : "(not OBD)";
}

// Worked values: 0x1AF8 = 6904 / 4 = 1726 rpm. 0x7B = 123 - 40 = 83 °C and 0x00 gives -40. 0x80 ×
// 100 / 255 = 50.2 %. 0x3039 = 12345 / 1000 = 12.345 V. 0x01F4 / 100 = 5 g/s. In bitmap BE1FA813
// the most significant bit of the first byte is PID 01, so BE = 10111110 gives 01 and 03 to 07. In
// 8307E500, 0x80 is the MIL bit and the low bits 0x03 are the DTC count. In "4300..." the byte
// after 43 is the DTC count, and the zero padding after it is ignored.
TEST(ObdDecoder, ParametersFollowTheFormulasAndUnits) {
    const std::pair<std::string, std::string> cases[] = {
        {"410C1AF8", "OBD 01 0C engine speed = 1726 rpm"},
        {"410C1AF6", "OBD 01 0C engine speed = 1725.5 rpm"},
        {"41057B", "OBD 01 05 coolant temperature = 83 \u00B0C"},
        {"410500", "OBD 01 05 coolant temperature = -40 \u00B0C"},
        {"4104FF", "OBD 01 04 engine load = 100 %"},
        {"410480", "OBD 01 04 engine load = 50.2 %"},
        {"41423039", "OBD 01 42 control module voltage = 12.345 V"},
        {"411001F4", "OBD 01 10 MAF air flow = 5 g/s"},
        {"411F0E10", "OBD 01 1F run time since start = 3600 s"},
        {"410C1AF80D28", "OBD 01 0C engine speed = 1726 rpm, 0D vehicle speed = 40 km/h"},
        {"4100BE1FA813", "OBD 01 00 supported PIDs = 01 03 04 05 06 07 0C 0D 0E 0F 10 11 13 15 1C 1F 20"},
        {"412080000001", "OBD 01 20 supported PIDs = 21 40"},
        {"41018307E500", "OBD 01 01 monitor status = MIL on, 3 DTCs"},
        {"410100000000", "OBD 01 01 monitor status = MIL off, 0 DTCs"},
        {"41AB1234", "OBD 01 AB = 1234"},
        {"420C001AF8", "OBD 02 0C engine speed = 1726 rpm (frame 0)"},
        {"4202000301", "OBD 02 02 freeze frame DTC = P0301 (frame 0)"},
        {"43020133C123", "OBD 03 stored DTCs: P0133, U0123"},
        {"4301012C", "OBD 03 stored DTCs: P012C"},
        {"4300", "OBD 03 stored DTCs: none"},
        {"4701030100000000", "OBD 07 pending DTCs: P0301"},
        {"4A0241234301", "OBD 0A permanent DTCs: C0123, C0301"},
        {"44", "OBD 04 DTCs cleared"},
        {"490201" + Ascii(VIN), "OBD 09 02 VIN = " + VIN},
        {"490402" + Ascii("CAL1234567890ABC") + Ascii("CAL2") + "000000000000000000000000",
         "OBD 09 04 calibration IDs = CAL1234567890ABC, CAL2"},
        {"490601" + std::string("1234ABCD"), "OBD 09 06 calibration verification numbers = 1234ABCD"},
        {"490A01" + Ascii("ECM-EngineControl") + "000000", "OBD 09 0A ECU name = ECM-EngineControl"},
        {"7F0112", "OBD 01 negative response subFunctionNotSupported"},
        {"010C", "OBD 01 0C engine speed"},
        {"010C0D", "OBD 01 0C engine speed, 0D vehicle speed"},
        {"0902", "OBD 09 02 VIN"},
        {"03", "OBD 03 read stored DTCs"},
        {"04", "OBD 04 clear DTCs"},
        {"22F190", "(not OBD)"},
        {"7F2231", "(not OBD)"},
    };
    // Streaming the hex into the failure message names the failing case.
    for (const auto& [hex, text] : cases) EXPECT_EQ(ObdText(hex), text) << hex;
}

// Besides the text, each parameter keeps its number and unit. 0x1AF6 = 6902 / 4 = 1725.5 rpm stays
// fractional.
TEST(ObdDecoder, ValuesKeepTheirNumbersForAView) {
    const std::optional<ObdMessage> message = DecodeObd(FromHex("410C1AF6057B"));
    ASSERT_TRUE(message);
    ASSERT_EQ(message->values.size(), 2u);
    EXPECT_EQ(message->values[0].value, 1725.5);
    EXPECT_EQ(message->values[0].unit, "rpm");
    EXPECT_EQ(message->values[1].value, 83);
    EXPECT_EQ(DecodeObd(FromHex("490201" + Ascii(VIN)))->vin, VIN);
    EXPECT_EQ(DecodeObd(FromHex("43020133C123"))->dtcs, (std::vector<std::string>{"P0133", "U0123"}));
}

// The top two bits of the high byte pick the letter (00 P, 01 C, 10 B, 11 U), and the next two
// give the first digit. For example 0xC1 is 11 00 0001, giving U, then 0, then 1 and 23, so U0123;
// 0x3F gives P3FFF.
TEST(ObdDecoder, FaultCodesTakeTheirLetterAndFirstDigitFromTheTopBits) {
    const std::tuple<uint8_t, uint8_t, const char*> cases[] = {
        {0x01, 0x33, "P0133"}, {0xC1, 0x23, "U0123"}, {0x41, 0x23, "C0123"},
        {0x81, 0x23, "B0123"}, {0x3F, 0xFF, "P3FFF"}, {0x03, 0x01, "P0301"},
    };
    for (const auto& [high, low, text] : cases) EXPECT_EQ(ObdDtcText(high, low), text);
}

}  // namespace
}  // namespace tovrin
