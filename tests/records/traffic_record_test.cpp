// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/traffic_record.h"

#include <gtest/gtest.h>

#include <utility>

namespace tovrin {
namespace {

// Tests how TrafficRecord builds its eight column texts from a frame, a direction and a local
// time, with a flag that chooses English or Chinese texts. The tests also check that SetNumber
// writes only the No text. Texts written by hand must survive later edits, copies and moves.
// ExtendedRemote sets id, format, type and length so that each derived text is visible.
CanFrame ExtendedRemote() {
    CanFrame frame;
    frame.id = 0x1FFFFFFF;
    frame.format = FrameFormat::Extended;
    frame.type = FrameType::Remote;
    frame.length = 8;
    return frame;
}

LocalTime At(int hour, int minute, int second, int millisecond) {
    // Every call carries the same date and the same epoch value, so the epoch check below shows
    // the value is kept exactly as given, whatever the time fields are.
    return LocalTime{2026, 12, 31, hour, minute, second, millisecond, 1'798'761'599'999'000};
}

// The time of day is kept in fewer bytes than a LocalTime: every field must come back.
TEST(TrafficRecord, TimeOfDayComesBackToTheMillisecond) {
    const LocalTime times[] = {At(0, 0, 0, 0), At(23, 59, 59, 999), At(9, 5, 7, 30), At(12, 0, 0, 1)};
    const char* const texts[] = {"00:00:00:000", "23:59:59:999", "09:05:07:030", "12:00:00:001"};
    for (size_t i = 0; i < std::size(times); ++i) {
        // The last argument true selects English texts; the next test passes false and expects
        // Chinese ones.
        const TrafficRecord record(CanFrame{}, Direction::Receive, times[i], true);
        EXPECT_EQ(record[TrafficColumn::TimeScale], texts[i]);
        EXPECT_EQ(record.epochMicros, times[i].epochMicros);
    }
}

TEST(TrafficRecord, NumberFillsOnlyTheNoText) {
    TrafficRecord made(ExtendedRemote(), Direction::Receive, At(23, 59, 59, 999), false);
    EXPECT_EQ(made[TrafficColumn::No], "");
    made.SetNumber(999999);
    // Frame ID comes out as eight lowercase hex digits. A remote frame gets an empty Data text
    // even though its length is 8.
    const TrafficTexts expected = {"999999", "接受", "23:59:59:999", "远程帧", "扩展帧", "1fffffff", "8", ""};
    EXPECT_EQ(made.Texts(), expected);

    // A record built from texts keeps them as typed, including the unpadded Frame ID 123.
    TrafficRecord written({"", "Send", "14:03:27:045", "Data frame", "Standard frame", "123", "1", "AA"});
    written.SetNumber(4);
    const TrafficTexts typed = {"4", "Send", "14:03:27:045", "Data frame", "Standard frame", "123", "1", "AA"};
    EXPECT_EQ(written.Texts(), typed);
}

// Writing one text keeps the others as they were made; copies keep what they copied.
TEST(TrafficRecord, WrittenTextsStayAndTravelWithCopies) {
    TrafficRecord record(ExtendedRemote(), Direction::Receive, At(9, 5, 7, 30), true);
    record.SetNumber(2);
    record[TrafficColumn::Data] = "typed";
    const TrafficTexts expected = {"2",        "Receive", "09:05:07:030", "Remote frame", "Extended frame",
                                   "1fffffff", "8",       "typed"};
    EXPECT_EQ(record.Texts(), expected);

    // Changing the copy must leave the original unchanged, so written texts are not shared between
    // copies.
    TrafficRecord copy = record;
    copy[TrafficColumn::Data] = "changed";
    EXPECT_EQ(record.Texts(), expected);
    copy = record;
    EXPECT_EQ(copy.Texts(), expected);
    const TrafficRecord moved = std::move(copy);
    EXPECT_EQ(moved.Texts(), expected);
    EXPECT_EQ(moved.frame.id, 0x1FFFFFFFu);
}

}  // namespace
}  // namespace tovrin
