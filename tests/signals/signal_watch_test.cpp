// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_watch.h"

#include <gtest/gtest.h>

#include <array>

#include "signals/dbc_reader.h"

namespace tovrin {
namespace {

// A cyclic message with a value table and a signed signal, and one without a cycle.
constexpr const char* kDbc = R"(VERSION ""
BO_ 256 Gearbox: 2 ECU
 SG_ Gear : 0|4@1+ (1,0) [0|15] "" Vector__XXX
 SG_ Temp : 8|8@1- (0.5,-10) [0|0] "degC" Vector__XXX
BO_ 512 Doors: 1 ECU
 SG_ Open : 0|1@1+ (1,0) [0|1] "" Vector__XXX
BO_ 2566844672 Pgn: 1 ECU
 SG_ Lamp : 0|2@1+ (1,0) [0|3] "" Vector__XXX
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_ "GenMsgCycleTime" BO_ 256 100;
VAL_ 256 Gear 0 "Park" 3 "Drive";
)";

// Each fed frame goes through a real SignalDecoder, and the decoded values go to the watch with a
// time in microseconds.
class SignalWatchTest : public ::testing::Test {
protected:
    // Two data bytes are always passed, but decoding reads only def.length of them, so Doors and
    // Pgn use the first byte.
    void Feed(const char* message, std::array<uint8_t, 2> data, int64_t micros) {
        const MessageDef& def = Message(message);
        watch.Take(def, decoder.Decode(def, data.data(), def.length), micros);
    }
    // An unknown name throws, which fails the test instead of returning a dangling reference.
    const MessageDef& Message(std::string_view name) const {
        for (const MessageDef& m : database.messages)
            if (m.name == name) return m;
        throw std::logic_error("no message " + std::string(name));
    }

    DbcDatabase database = ReadDbcText(kDbc, "watch.dbc");
    SignalDecoder decoder;
    SignalWatch watch;
};

// Worked values: Temp is signed with factor 0.5 and offset -10. Byte 0xFE is raw -2, so -2 * 0.5 -
// 10 = -11. Byte 0x14 is raw 20, so 20 * 0.5 - 10 = 0. Gear raw 3 shows its value text Drive.
TEST_F(SignalWatchTest, KeepsOneRowPerSignalWithItsLatestValueAndCount) {
    ASSERT_TRUE(database.problems.empty());
    Feed("Gearbox", {0x00, 0xFE}, 1'000'000);
    Feed("Doors", {0x01, 0}, 1'050'000);
    Feed("Gearbox", {0x03, 0x14}, 1'100'000);

    // Rows come in the order signals were first seen. The reference is read again after the next
    // Feed, so rows must update in place.
    const auto& rows = watch.Rows();
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        const char* message;
        const char* signal;
        const char* value;
        const char* raw;
        uint64_t count;
        int64_t last;
    } const expected[] = {
        {"Gearbox", "Gear", "Drive", "3", 2, 1'100'000},
        {"Gearbox", "Temp", "0", "20", 2, 1'100'000},
        {"Doors", "Open", "1", "1", 1, 1'050'000},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].signal);
        EXPECT_EQ(rows[i].message->name, expected[i].message);
        EXPECT_EQ(rows[i].value.signal->name, expected[i].signal);
        EXPECT_EQ(ValueText(rows[i].value), expected[i].value);
        EXPECT_EQ(RawText(rows[i].value), expected[i].raw);
        EXPECT_EQ(rows[i].count, expected[i].count);
        EXPECT_EQ(rows[i].lastMicros, expected[i].last);
    }
    Feed("Gearbox", {0x00, 0xFE}, 1'200'000);
    EXPECT_EQ(ValueText(rows[0].value), "Park");
    EXPECT_EQ(RawText(rows[1].value), "-2");  // signed raw bits read as negative
    EXPECT_EQ(ValueText(rows[1].value), "-11");

    watch.Clear();
    EXPECT_TRUE(watch.Rows().empty());
}

// Gearbox has a 100 ms cycle, so it is late only after more than 150000 µs: 150000 is on time and
// 150001 is late. Doors has no cycle time and never counts as late.
TEST_F(SignalWatchTest, MarksCyclicMessagesLateAfterOneAndAHalfCycles) {
    Feed("Gearbox", {0, 0}, 0);
    Feed("Doors", {0, 0}, 0);
    // Gearbox's two signals take rows 0 and 1, so Doors' Open is row 2.
    const WatchedSignal& cyclic = watch.Rows()[0];
    const WatchedSignal& acyclic = watch.Rows()[2];
    struct Case {
        int64_t now;
        bool late;
        const char* since;
    } const cases[] = {
        {0, false, "0.0 s"},      {100'000, false, "0.1 s"},    {150'000, false, "0.1 s"},
        {150'001, true, "0.2 s"}, {60'000'000, true, "60.0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(IsLate(cyclic, c.now), c.late);
        EXPECT_FALSE(IsLate(acyclic, c.now));
        EXPECT_EQ(SinceText(cyclic, c.now), c.since);
    }
    EXPECT_EQ(SinceText(cyclic, -5), "0.0 s");  // a clock set back shows no negative age
}

// Matching is a case-free substring test on the message or signal name. An empty filter matches
// everything, while a trailing space matches nothing here.
TEST_F(SignalWatchTest, FiltersByMessageOrSignalNameInAnyCase) {
    Feed("Gearbox", {0, 0}, 0);
    const WatchedSignal& gear = watch.Rows()[0];
    struct Case {
        const char* filter;
        bool matches;
    } const cases[] = {{"", true}, {"gear", true}, {"BOX", true}, {"ea", true}, {"temp", false}, {"Gearbox ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(MatchesFilter(gear, c.filter), c.matches);
    }
}

// The name the plot shows and the identifier as the traffic list writes it find a row too.
TEST_F(SignalWatchTest, FiltersByQualifiedNameAndHexIdentifier) {
    Feed("Gearbox", {0, 0}, 0);
    Feed("Pgn", {0, 0}, 0);
    const WatchedSignal& gear = watch.Rows()[0];
    const WatchedSignal& lamp = watch.Rows()[2];
    EXPECT_EQ(IdentifierText(*gear.message), "00000100");
    EXPECT_EQ(IdentifierText(*lamp.message), "18fef100");
    struct Case {
        const char* filter;
        bool gear, lamp;
    } const cases[] = {
        {"Gearbox.Gear", true, false}, {"box.ge", true, false}, {"gearbox.temp", false, false},
        {"Pgn.Lamp", false, true},     {"100", true, true},     {"0x100", true, true},
        {"00000100", true, false},     {"0X0100", true, false}, {"18FEF1", false, true},
        {"0x18fef100", false, true},   {"200", false, false},   {"0", true, true},
        {"0x", false, false},          {"x100", false, false},  {"0x100000000", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(MatchesFilter(gear, c.filter), c.gear);
        EXPECT_EQ(MatchesFilter(lamp, c.filter), c.lamp);
    }
}

// Signals listed from the file before their first frame wait without a value and are
// never late; their frame fills the same row.
TEST_F(SignalWatchTest, ListedSignalsWaitForTheirFirstFrameInTheirOwnRow) {
    Feed("Gearbox", {3, 0}, 1'000'000);
    // Listing a message that already has rows leaves them as they are. Doors gets a row with count
    // 0 that is never late.
    watch.List(Message("Gearbox"));
    watch.List(Message("Doors"));
    ASSERT_EQ(watch.Rows().size(), 3u);
    const WatchedSignal& open = watch.Rows()[2];
    EXPECT_EQ(open.value.signal->name, "Open");
    EXPECT_EQ(open.count, 0u);
    EXPECT_FALSE(IsLate(open, 60'000'000));
    EXPECT_EQ(watch.Rows()[0].count, 1u);  // a row seen before stays as it was

    // The first Doors frame fills the listed row instead of adding a fourth.
    Feed("Doors", {1, 0}, 2'000'000);
    ASSERT_EQ(watch.Rows().size(), 3u);
    EXPECT_EQ(watch.Rows()[2].count, 1u);
    EXPECT_EQ(ValueText(watch.Rows()[2].value), "1");
}

}  // namespace
}  // namespace tovrin
