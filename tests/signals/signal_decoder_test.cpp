// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "signals/dbc_reader.h"
#include "signals/message_index.h"
#include "signals/physical_text.h"
#include "signals/vehicle_dbc.h"
#include "support/hex.h"

namespace tovrin {
namespace {

using test::Hex;
using test::VehicleDbc;

// Every present signal as "Name=raw/physical[text]", in decoding order.
std::string DecodeToText(uint32_t id, bool extended, const std::string& data) {
    // A fresh index is built from the shared file on each call, and the EXPECT checks that adding
    // it reports no clash.
    MessageIndex index;
    EXPECT_TRUE(index.Add(VehicleDbc()).empty());
    const MessageDef* message = index.Find(id, extended);
    if (!message) return "no message";
    const Bytes bytes = Hex(data);
    SignalDecoder decoder;
    std::string out = message->name + ":";
    for (const SignalValue& value : decoder.Decode(*message, bytes.data(), bytes.size())) {
        char physical[32];
        // %.17g prints enough digits to tell any two doubles apart, so rounding differences show
        // in the text.
        std::snprintf(physical, sizeof physical, "%.17g", value.physical);
        // raw is held unsigned, so a signed signal's raw is cast back to show its sign.
        const std::string raw =
            value.signal->isSigned ? std::to_string(static_cast<int64_t>(value.raw)) : std::to_string(value.raw);
        out += " " + value.signal->name + "=" + raw + "/" + physical;
        if (value.text) out += "[" + *value.text + "]";
    }
    return out;
}

TEST(SignalDecoder, ReadsEveryLayoutThatDecodersGetWrong) {
    // Torque is a signed byte with factor 1 and offset -125: 0x83 is -125 and gives -250, while
    // 0x7D is 125 and gives 0. Motorola's Temp solves the same way to factor 0.5 and offset -40,
    // since -16 gives -48 and 127 gives 23.5.
    struct Case {
        const char* what;
        // Identifiers are given without bit 31, and the extended flag is passed separately. So 100
        // with extended set finds nothing, because the message with that number is standard.
        uint32_t id;
        bool extended;
        // Hex bytes, byte 0 first. Fewer than 8 bytes make a short frame: in "00 83 7D 10" only
        // Torque, in byte 1, is whole, while EngSpeed in bytes 3-4 and Gear in byte 6 are not.
        const char* data;
        // Wide's raw 72623859790383096 is above 2^53, so its physical value is the nearest double,
        // 72623859790383104. The Floats raws are the IEEE bit patterns, for example 0x3FC00000 for
        // 1.5.
        const char* expected;
    } const cases[] = {
        {"Intel, scaled, signed with offset, value text; identifier with bit 31", 0x0CF004FE, true,
         "00 83 7D 10 27 00 03 00", "EEC1: EngSpeed=10000/1250 Torque=-125/-250[Minimum] Gear=3/3[Drive]"},
        {"a raw value the table has no text for", 0x0CF004FE, true, "00 7D 00 00 00 00 07 00",
         "EEC1: EngSpeed=0/0 Torque=125/0 Gear=7/7"},
        {"Motorola across three bytes and ending on a byte boundary, signed 1-bit, signed byte", 100, false,
         "2A BC DF F5 A1 00 01 F0",
         "Motorola: Across3=700215/700215 EndsOnBoundary=1441/1441 SignedBit=-1/-1 Temp=-16/-48"},
        {"signed 1-bit clear", 100, false, "00 00 00 00 00 00 00 7F",
         "Motorola: Across3=0/0 EndsOnBoundary=0/0 SignedBit=0/0 Temp=127/23.5"},
        {"low extended identifier: 64-bit unsigned", 5, true, "01 02 03 04 05 06 07 F8",
         "LowExt: Full64=17872260264855011841/1.7872260264855011e+19"},
        {"the standard identifier of the same number is another message; Motorola 64-bit signed", 5, false,
         "01 02 03 04 05 06 07 F8", "LowStd: Word=513/513 Wide=72623859790383096/72623859790383104"},
        {"float, with factor and offset", 200, false, "00 00 C0 3F 00 00 20 C0",
         "Floats: Single=1069547520/1.5 Scaled=3223322624/-4"},
        {"Motorola double", 201, false, "40 09 21 FB 54 44 2D 18",
         "Doubles: Dbl=4614256656552045848/3.1415926535897931"},
        {"multiplexor written after its signals selects B", 300, false, "02 34 12 00 00 07 00 00",
         "MuxAfter: Mode=2/2[Second] B=4660/4660 Plain=7/7"},
        {"and A", 300, false, "01 34 12 00 00 07 00 00", "MuxAfter: Mode=1/1[First] A=52/52 Plain=7/7"},
        {"and neither", 300, false, "03 34 12 00 00 07 00 00", "MuxAfter: Mode=3/3 Plain=7/7"},
        {"extended multiplexing: Top 1 brings Sub, Sub 2 brings Deep", 301, false, "21 11 99 00 00 00 00 00",
         "ExtMux: Top=1/1 Sub=2/2 Deep=153/153"},
        {"Sub 3 brings nothing", 301, false, "31 88 99 00 00 00 00 00", "ExtMux: Top=1/1 Sub=3/3"},
        {"a range 5-7 of Top brings InRange", 301, false, "06 77 00 00 00 00 00 00", "ExtMux: Top=6/6 InRange=119/119"},
        {"as does 3-3", 301, false, "03 77 00 00 00 00 00 00", "ExtMux: Top=3/3 InRange=119/119"},
        {"4 is in no range", 301, false, "04 88 00 00 00 00 00 00", "ExtMux: Top=4/4"},
        {"a short frame carries only the signals wholly inside it", 0x0CF004FE, true, "00 83 7D 10",
         "EEC1: Torque=-125/-250[Minimum]"},
        {"a multiplexor outside the frame selects nothing", 300, false, "", "MuxAfter:"},
        {"an identifier of no message", 0x123, false, "00", "no message"},
        {"nor its extended twin of a standard message", 100, true, "00", "no message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeToText(c.id, c.extended, c.data), c.expected);
    }
}

TEST(SignalDecoder, ReadsTheUnitsAndRangesAsWritten) {
    const MessageDef& motorola = test::MessageNamed(VehicleDbc(), "Motorola");
    const SignalDef& temp = motorola.signalDefs.back();
    EXPECT_EQ(temp.unit, "°C");  // the file holds Windows-1252 B0
    // The written range matches the signed byte: -128 × 0.5 - 40 = -104, and 127 × 0.5 - 40 =
    // 23.5.
    EXPECT_EQ(temp.minimum, -104);
    EXPECT_EQ(temp.maximum, 23.5);
}

// A scaled value is the decimal the file's factor and offset make of the raw value, not
// what binary arithmetic leaves of it; a float keeps the sign of its zero.
TEST(SignalDecoder, ScaledValuesAreTheDecimalsTheFileMeans) {
    // Value type 1 makes S a 32-bit float, and the last case uses 2 for a 64-bit double.
    constexpr const char* kFloat = "SIG_VALTYPE_ 1 S : 1;\n";
    struct Case {
        const char* layout;  // after "SG_ S : 0|"
        // A statement added after the SG_ line, empty for an integer signal.
        const char* valueType;
        const char* data;
        // Worked cases: 54 04 is 1108 and prints 110.8. FD as signed is -3, giving -0.15 + 0.2 =
        // 0.05. 00 00 00 80 is -2147483648 as an integer but -0 as a float. 00 00 40 40 is the
        // float 3, which times 0.1 prints 0.3.
        const char* text;
    } const cases[] = {
        {"16@1+ (0.1,0)", "", "54 04", "110.8"},
        {"16@1- (0.1,-40)", "", "6A 00", "-29.4"},
        {"16@1+ (0.01,0)", "", "FD 7D", "322.53"},
        {"8@1+ (0.1,0)", "", "03", "0.3"},
        {"8@1- (0.05,0.2)", "", "FD", "0.05"},
        {"16@1+ (1e-05,0)", "", "39 30", "0.12345"},
        {"16@1+ (2.5e+20,0)", "", "03 00", "7.5e+20"},
        {"64@1+ (0.1,0)", "", "FF FF FF FF FF FF FF FF", "1844674407370955264"},  // past exact whole numbers
        {"32@1- (1,0)", "", "00 00 00 80", "-2147483648"},
        {"32@1- (1,0)", kFloat, "00 00 00 80", "-0"},
        {"32@1- (2,0)", kFloat, "00 00 00 80", "-0"},
        {"32@1- (0.1,0)", kFloat, "00 00 40 40", "0.3"},
        {"64@1- (1,0)", "SIG_VALTYPE_ 1 S : 2;\n", "00 00 00 00 00 00 00 80", "-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.valueType);
        // The SG_ line is built around the case's layout with an empty unit, followed by the value
        // type statement.
        const DbcDatabase database =
            ReadDbcText(std::string("BO_ 1 M: 8 N\n SG_ S : 0|") + c.layout + " [0|0] \"\" N\n" + c.valueType, "t.dbc");
        // If there is a problem, its text is printed, and this is the only place problems[0] is
        // indexed.
        ASSERT_EQ(database.problems.size(), 0u) << DbcProblemText(database.problems[0]);
        const Bytes bytes = Hex(c.data);
        SignalDecoder decoder;
        const auto values = decoder.Decode(database.messages[0], bytes.data(), bytes.size());
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(PhysicalText(values[0]), c.text);
    }
}

}  // namespace
}  // namespace tovrin
