// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/sim_options.h"

namespace tovrin::sim {
namespace {

// Takes the arguments by value, so each test can pass a braced list of strings straight in.
SimOptions Parse(std::vector<std::string> args) { return ParseSimOptions(args); }

// A plan exists only when an option asks for traffic. `--baud 9600` on its own sets the line rate
// to 9600 but leaves the plan empty.
TEST(SimOptions, NoOptionsMeansNoTraffic) {
    const SimOptions o = Parse({});
    EXPECT_FALSE(o.plan);
    EXPECT_FALSE(o.baud);
    EXPECT_FALSE(Parse({"--baud", "9600"}).plan);
    EXPECT_EQ(Parse({"--baud", "9600"}).baud, 9600u);
}

// The `--id-range` bounds are read as hex and include both ends: 100-10F covers 0x100 to 0x10F,
// which is 16 identifiers. `--data "11 22 33"` switches the data pattern to Fixed and sets the
// length to its 3 bytes.
TEST(SimOptions, TrafficOptionsShapeThePlan) {
    const SimOptions o = Parse({"--rate", "250", "--count", "12", "--id-range", "100-10F", "--extended", "--remote",
                                "--data", "11 22 33", "--form", "mixed", "--noise", "0.5", "--raw", "--exit-after"});
    ASSERT_TRUE(o.plan);
    EXPECT_EQ(o.plan->ratePerSecond, 250);
    EXPECT_EQ(o.plan->count, 12u);
    EXPECT_EQ(o.plan->firstId, 0x100u);
    EXPECT_EQ(o.plan->idCount, 16u);
    EXPECT_EQ(o.plan->format, IdFormat::Extended);
    EXPECT_TRUE(o.plan->remote);
    EXPECT_EQ(o.plan->data, DataPattern::Fixed);
    EXPECT_EQ(o.plan->fixedData, (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ(o.plan->length, 3);
    EXPECT_EQ(o.plan->form, FormMix::Mixed);
    EXPECT_EQ(o.plan->noise, 0.5);
    EXPECT_TRUE(o.plan->raw);
    EXPECT_TRUE(o.exitAfter);
}

// `--demo` gives a rate of 20, more than one identifier and non-raw packets. A `--rate` written
// before `--demo` still decides the rate, here 5.
TEST(SimOptions, DemoIsAGentleMixThatWaitsForAStart) {
    const SimOptions o = Parse({"--demo"});
    ASSERT_TRUE(o.plan);
    EXPECT_EQ(o.plan->ratePerSecond, 20);
    EXPECT_GT(o.plan->idCount, 1u);
    EXPECT_FALSE(o.plan->raw);
    EXPECT_EQ(Parse({"--rate", "5", "--demo"}).plan->ratePerSecond, 5);
}

// `--ecu` alone sets the ecu flag and makes no plan. Adding `--demo` brings a plan back, and
// `--demo` alone leaves the ecu flag off.
TEST(SimOptions, AnEcuAloneAsksForNoTraffic) {
    const SimOptions ecu = Parse({"--ecu"});
    EXPECT_TRUE(ecu.ecu);
    EXPECT_FALSE(ecu.plan);
    EXPECT_TRUE(Parse({"--ecu", "--demo"}).plan);
    EXPECT_FALSE(Parse({"--demo"}).ecu);
}

// Every list here must be refused with invalid_argument, and the message must begin with the first
// argument and a colon, such as "--count:". `rfind(prefix, 0) == 0` is a starts-with test. The
// lists cover a missing value, a value that is not a number, a value out of range, an unknown
// form, an odd hex string, a reversed range and negative numbers.
TEST(SimOptions, BadOptionsAreRefusedByName) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},           {"--count"},        {"--count", "x"},      {"--id", "20000000"},
        {"--length", "9"},     {"--noise", "1.5"}, {"--form", "packets"}, {"--data", "123"},
        {"--id-range", "5-1"}, {"--exit-after"},   {"--rate", "-3"},      {"--ids", "-1"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        try {
            Parse(args);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(args[0] + ":", 0), 0u) << e.what();
        }
    }
}

// "--id " keeps its trailing space, so a help text that only mentions "--id-range" or "--ids"
// cannot satisfy it.
TEST(SimOptions, HelpDocumentsEveryOptionAndTheFilterRule) {
    const std::string help = SimHelpText();
    for (const char* option :
         {"--rate",         "--count",  "--exit-after", "--id ",         "--id-range", "--ids",  "--extended",
          "--mixed-format", "--remote", "--data",       "--random-data", "--length",   "--form", "--noise",
          "--seed",         "--raw",    "--demo",       "--baud",        "--ecu",      "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(help.find("(id & mask) == (filter & mask)"), std::string::npos);
}

}  // namespace
}  // namespace tovrin::sim
