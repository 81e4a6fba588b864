// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "signals/dbc_reader.h"
#include "signals/signal_decoder.h"
#include "signals/vehicle_dbc.h"
#include "support/hex.h"

namespace tovrin {
namespace {

using test::MessageNamed;
using test::VehicleDbc;

struct Named {
    std::string name, value;
};

EncodedFrame Encode(const MessageDef& message, const std::vector<Named>& values) {
    std::vector<SignalSetting> settings;
    for (const Named& value : values) settings.push_back({value.name, value.value});
    return EncodeMessage(message, settings);
}

// Each case encodes typed values into one message of the vehicle file and expects the eight bytes
// in the spaced upper-case hex that ToHex writes, with every data byte checked and not just the
// bytes of the named signals.
TEST(SignalEncoder, WritesTheBytesTheDecoderReads) {
    struct Case {
        const char* message;
        std::vector<Named> values;
        const char* bytes;
    } const cases[] = {
        {"EEC1", {{"EngSpeed", "1250"}, {"Torque", "-250"}, {"Gear", "Drive"}}, "00 83 00 10 27 00 03 00"},
        {"EEC1", {{"Gear", "+2"}}, "00 00 00 00 00 00 02 00"},
        {"EEC1", {}, "00 00 00 00 00 00 00 00"},                        // unnamed signals are raw 0
        {"EEC1", {{"EngSpeed", "0.0624"}}, "00 00 00 00 00 00 00 00"},  // rounds to the nearest step
        {"EEC1", {{"EngSpeed", "0.0626"}}, "00 00 00 01 00 00 00 00"},
        {"Motorola",
         {{"Across3", "700215"}, {"EndsOnBoundary", "1441"}, {"SignedBit", "-1"}, {"Temp", "-48"}},
         "2A BC DC 05 A1 00 01 F0"},
        {"LowExt", {{"Full64", "18446744073709551615"}}, "FF FF FF FF FF FF FF FF"},
        {"LowStd", {{"Wide", "-9223372036854775808"}}, "80 00 00 00 00 00 00 00"},
        {"Floats", {{"Single", "1.5"}, {"Scaled", "-4"}}, "00 00 C0 3F 00 00 20 C0"},
        {"Doubles", {{"Dbl", "3.141592653589793"}}, "40 09 21 FB 54 44 2D 18"},
        {"MuxAfter", {{"Mode", "Second"}, {"B", "4660"}, {"Plain", "7"}}, "02 34 12 00 00 07 00 00"},
        {"ExtMux", {{"Top", "1"}, {"Sub", "2"}, {"Deep", "153"}}, "21 00 99 00 00 00 00 00"},
        {"ExtMux", {{"Top", "6"}, {"InRange", "119"}}, "06 77 00 00 00 00 00 00"},
    };
    // Worked rounding, with the EngSpeed factor 0.125 shown in the refusal test: 0.0624 / 0.125 =
    // 0.4992 gives raw 0, and 0.0626 / 0.125 = 0.5008 gives raw 1. Likewise 1250 / 0.125 = 10000 =
    // 0x2710, which lands as 10 27 in bytes 3 and 4, low byte first.
    for (const Case& c : cases) {
        // The trace names the message and only the first setting, so a case with no values shows
        // just the message name.
        SCOPED_TRACE(c.message + (c.values.empty() ? std::string() : " " + c.values[0].name + "=" + c.values[0].value));
        const EncodedFrame frame = Encode(MessageNamed(VehicleDbc(), c.message), c.values);
        // Comparing with an empty string, not a bool, prints the encoder's reason when a case that
        // should encode is refused.
        EXPECT_EQ(frame.error, "");
        EXPECT_EQ(test::ToHex(frame.data), c.bytes);
    }
}

TEST(SignalEncoder, RefusesWhatTheFrameCannotCarryAndSaysWhy) {
    // A second database read from text holds layouts the vehicle file lacks: a 12-byte message, a
    // zero factor and a factor of 0.1.
    const DbcDatabase odd = ReadDbcText(
        "BO_ 1 Long: 12 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n"
        "BO_ 2 Flat: 8 N\n SG_ Zero : 0|8@1+ (0,5) [0|0] \"\" N\n SG_ Tenth : 8|2@1+ (0.1,0) [0|0] \"\" N\n",
        "odd.dbc");
    // The message is held by reference; both databases outlive the loop because VehicleDbc keeps
    // its database in a static and odd lives until the end of the test.
    struct Case {
        const MessageDef& message;
        std::vector<Named> values;
        const char* error;
    } const cases[] = {
        {MessageNamed(VehicleDbc(), "EEC1"), {{"Nope", "1"}}, "message EEC1 has no signal Nope"},
        {MessageNamed(VehicleDbc(), "EEC1"), {{"Gear", "1"}, {"Gear", "2"}}, "signal Gear is named twice"},
        {MessageNamed(VehicleDbc(), "EEC1"),
         {{"Gear", "16"}},
         "value 16 for signal Gear is outside what its 4 unsigned bits hold: 0 to 15"},
        {MessageNamed(VehicleDbc(), "EEC1"),
         {{"Gear", "-1"}},
         "value -1 for signal Gear is outside what its 4 unsigned bits hold with factor 1 and offset 0: 0 to 15"},
        {MessageNamed(VehicleDbc(), "EEC1"),
         {{"Torque", "3"}},
         "value 3 for signal Torque is outside what its 8 signed bits hold with factor 1 and offset -125: -253 to 2"},
        {MessageNamed(VehicleDbc(), "EEC1"),
         {{"Gear", "Fast"}},
         "value Fast for signal Gear is neither a number nor one of its value texts"},
        {MessageNamed(VehicleDbc(), "EEC1"),
         {{"Gear", ""}},
         "value  for signal Gear is neither a number nor one of its value texts"},
        {MessageNamed(VehicleDbc(), "EEC1"),
         {{"EngSpeed", "nan"}},
         "value nan for signal EngSpeed is outside what its 16 unsigned bits hold with factor 0.125 and offset 0: 0 to "
         "8191.875"},
        {MessageNamed(VehicleDbc(), "Floats"),
         {{"Single", "1e39"}},
         "value 1e39 for signal Single is beyond what a float signal holds"},
        {MessageNamed(VehicleDbc(), "MuxAfter"), {{"Mode", "2"}, {"A", "5"}}, "signal A is not sent when Mode is 2"},
        {MessageNamed(VehicleDbc(), "MuxAfter"), {{"A", "5"}}, "signal A is not sent when Mode is 0"},
        {MessageNamed(VehicleDbc(), "ExtMux"), {{"Top", "2"}, {"Deep", "1"}}, "signal Deep is not sent when Sub is 0"},
        {MessageNamed(odd, "Long"), {}, "message Long is 12 bytes long; a frame carries at most 8"},
        {MessageNamed(odd, "Flat"),
         {{"Zero", "5"}},
         "value 5 for signal Zero is outside what its 8 unsigned bits hold with factor 0 and offset 5"},
        {MessageNamed(odd, "Flat"),
         {{"Tenth", "1"}},
         "value 1 for signal Tenth is outside what its 2 unsigned bits hold with factor 0.1 and offset 0: 0 to 0.3"},
    };
    // Worked range for Torque: 8 signed bits hold -128 to 127, and with factor 1 and offset -125
    // that becomes -253 to 2, so 3 is refused. Tenth: 2 bits hold 0 to 3, times 0.1 is 0 to 0.3,
    // so 1 is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const EncodedFrame frame = Encode(c.message, c.values);
        EXPECT_EQ(frame.error, c.error);
        // A refused message must also come back with no bytes, not a partly filled frame.
        EXPECT_TRUE(frame.data.empty());
    }
}

// Random frames decoded, their values typed back in, encoded and decoded again give the
// same values: the encoder and decoder agree on every layout of the test file.
TEST(SignalEncoder, RoundTripsRandomFramesThroughTypedValues) {
    // A fixed seed makes the 200 rounds per message repeat from run to run.
    std::mt19937_64 random(11);
    SignalDecoder first, second;
    for (const MessageDef& message : VehicleDbc().messages) {
        for (int round = 0; round < 200; ++round) {
            // Eight random bytes are made for every message, whatever its length; the decoder is
            // told 8.
            uint8_t bytes[8];
            for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
            std::vector<Named> typed;
            std::vector<SignalValue> before;
            // The signals the decoder yields, including the multiplexed ones that the random
            // selector picked, become the typed settings.
            for (const SignalValue& value : first.Decode(message, bytes, 8)) {
                const SignalDef& signal = *value.signal;
                std::string text;
                // Plain integers are typed from the raw value so no digit is lost in a double; for
                // example 18446744073709551615 has no exact double. Signed raws are cast to
                // int64_t so they print negative.
                if (signal.kind == ValueKind::Integer && signal.factor == 1 && signal.offset == 0) {
                    text =
                        signal.isSigned ? std::to_string(static_cast<int64_t>(value.raw)) : std::to_string(value.raw);
                } else {
                    char buffer[40];
                    // %.17g prints enough digits for the text to read back as the same double.
                    std::snprintf(buffer, sizeof buffer, "%.17g", value.physical);
                    text = buffer;
                }
                typed.push_back({signal.name, text});
                before.push_back(value);
            }
            const EncodedFrame frame = Encode(message, typed);
            ASSERT_EQ(frame.error, "") << message.name;
            const auto after = second.Decode(message, frame.data.data(), frame.data.size());
            // An equal count means the encoder picked the same multiplexed signals that were
            // decoded before.
            ASSERT_EQ(after.size(), before.size()) << message.name;
            for (size_t i = 0; i < after.size(); ++i) {
                SCOPED_TRACE(message.name + "." + before[i].signal->name + "=" + typed[i].value);
                EXPECT_EQ(after[i].signal, before[i].signal);
                // A float's tiny bits can vanish in its offset; what it stands for cannot.
                if (before[i].signal->kind == ValueKind::Integer) {
                    EXPECT_EQ(after[i].raw, before[i].raw);
                } else if (std::isnan(before[i].physical)) {
                    EXPECT_TRUE(std::isnan(after[i].physical));
                } else {
                    EXPECT_EQ(after[i].physical, before[i].physical);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tovrin
