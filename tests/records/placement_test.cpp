// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovrin {
namespace {

// A received record: the Frame ID text shows the frame's identifier.
TrafficRecord Frame(const std::string& id, const std::string& data = "", FrameFormat format = FrameFormat::Extended) {
    TrafficRecord record;
    record[TrafficColumn::FrameId] = id;
    record[TrafficColumn::Data] = data;
    // std::stoul throws on text that is not hex, so every id passed here is hex. frame.id, not the
    // text, is what the merges below match on.
    record.frame.id = static_cast<uint32_t>(std::stoul(id, nullptr, 16));
    record.frame.format = format;
    return record;
}

// Only the No, Frame ID and Data texts are kept, so the comparisons ignore the other columns.
struct Row {
    std::string no, id, data;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const TrafficList& list) {
    std::vector<Row> rows;
    for (int i = 0; i < list.size(); ++i) {
        const TrafficRecord& r = list.row(i);
        rows.push_back({r[TrafficColumn::No], r[TrafficColumn::FrameId], r[TrafficColumn::Data]});
    }
    return rows;
}

// One received record as the receive path places it in normal mode.
int Receive(TrafficList& list, int& counter, int bufferFrames, const std::string& data) {
    // Wrapping comes before placing, so a counter that has reached the buffer size returns to 0
    // before the record is written.
    WrapRecordCounter(counter, bufferFrames);
    return AddTrafficRecord(list, counter, Frame("00000123", data));
}

TEST(Placement, RingOfThreeOverwritesTheOldestRows) {
    TrafficList list;
    int counter = 0;
    std::vector<int> positions;
    for (const char* data : {"a", "b", "c", "d", "e"}) positions.push_back(Receive(list, counter, 3, data));
    // After a, b and c the counter is 3 and wraps to 0, so d overwrites row 0 and e row 1. c stays
    // in row 2, and the counter ends at 2.
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"0", "00000123", "d"}, {"1", "00000123", "e"}, {"2", "00000123", "c"}}));
    EXPECT_EQ(counter, 2);
}

TEST(Placement, BufferOfZeroKeepsWritingRowZero) {
    TrafficList list;
    int counter = 0;
    // With a buffer of 0 each wrap sends the counter back from 1 to 0, so every record lands on
    // row 0 and the list keeps one row.
    for (const char* data : {"a", "b", "c"}) EXPECT_EQ(Receive(list, counter, 0, data), 0);
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"0", "00000123", "c"}}));
}

TEST(Placement, LoweringTheBufferBelowTheCounterRestartsAtRowZero) {
    TrafficList list;
    int counter = 0;
    for (const char* data : {"a", "b", "c", "d", "e"}) Receive(list, counter, 5000, data);
    // The counter stands at 5 after five records, past the new buffer of 3, so it returns to 0.
    // Row 0 is overwritten, while rows 1 to 4, beyond the new buffer, stay.
    EXPECT_TRUE(WrapRecordCounter(counter, 3));
    EXPECT_EQ(AddTrafficRecord(list, counter, Frame("00000123", "f")), 0);
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"0", "00000123", "f"},
                                            {"1", "00000123", "b"},
                                            {"2", "00000123", "c"},
                                            {"3", "00000123", "d"},
                                            {"4", "00000123", "e"}}));
    // At 1 the counter is below 3 and is left alone.
    EXPECT_FALSE(WrapRecordCounter(counter, 3));
}

// Rows above firstLiveRow (an opened log's) are kept: the ring is the rows below them.
TEST(Placement, RingBelowKeptRowsLeavesThemAlone) {
    TrafficList list;
    int counter = 0;
    // The two log rows move the counter to 2, which is also the first live row passed below.
    for (const char* data : {"log0", "log1"}) AddTrafficRecord(list, counter, Frame("00000100", data));
    for (const char* data : {"a", "b", "c"}) {
        for (const char* id : {"00000123", "00000100"}) {
            // The counter reaches at most 4 here, below first live row 2 plus buffer 3, so it
            // never wraps.
            EXPECT_FALSE(WrapRecordCounter(counter, 3, 2));
            // Merging searches only from the first live row up to the counter. The first 00000100
            // frame therefore starts its own row 3 rather than updating a log row, and later
            // frames update rows 2 and 3.
            MergeTrafficRecord(list, counter, Frame(id, data), MergedNumber::RowPosition, 2);
        }
    }
    EXPECT_EQ(
        Rows(list),
        (std::vector<Row>{
            {"0", "00000100", "log0"}, {"1", "00000100", "log1"}, {"2", "00000123", "c"}, {"3", "00000100", "c"}}));
    // Row 3 counts its three frames, a, b and c; the log rows' frames are not included.
    EXPECT_EQ(list.statistics(3).frames, 3);
    EXPECT_EQ(counter, 4);
    // With a buffer of 2 the ring is rows 2 and 3; counter 4 has reached 2 + 2, so it returns to
    // 2, not to 0.
    EXPECT_TRUE(WrapRecordCounter(counter, 2, 2));
    EXPECT_EQ(AddTrafficRecord(list, counter, Frame("00000200", "d")), 2);
    EXPECT_EQ(Rows(list)[2], (Row{"2", "00000200", "d"}));
}

TEST(Placement, CounterPastTheLastRowAppendsAndSavesTheRowActuallyWritten) {
    TrafficList list;
    int counter = 2;  // sent frames hidden by "display receive only" moved it without rows
    int saved = -1;
    // The list is empty, so the record is appended at position 0 although the counter says 2, and
    // the callback gets that real position.
    const int position = AddTrafficRecord(list, counter, Frame("00000123", "a"), [&](int p) {
        saved = p;
        EXPECT_EQ(counter, 2);  // the counter advances only after the saving step
    });
    EXPECT_EQ(position, 0);
    EXPECT_EQ(saved, 0);
    // The No text shows the counter, 2, not the row.
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"2", "00000123", "a"}}));
    EXPECT_EQ(counter, 3);
}

TEST(Placement, StatisticsKeepTheNewestFrameOfEachIdentifier) {
    TrafficList list;
    int counter = 0;
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000100", "first")), 0);
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000200", "second")), 1);
    // A frame whose identifier already has a row below the counter updates that row in place. The
    // counter moves only for new rows, so three merges leave it at 2.
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000100", "third")), 0);
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"0", "00000100", "third"}, {"1", "00000200", "second"}}));
    EXPECT_EQ(counter, 2);
}

// Rows are told apart by the frame, not by its text: a standard and an extended frame
// of one identifier show the same text, a sent frame may show its own.
TEST(Placement, StatisticsKeyIsTheFormatAndTheIdentifier) {
    TrafficList list;
    int counter = 0;
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000181", "std", FrameFormat::Standard)), 0);
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000181", "ext", FrameFormat::Extended)), 1);
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000181", "std2", FrameFormat::Standard)), 0);
    // 1AB written two ways parses to the same 0x1AB, so the next merge finds row 2 and replaces
    // its text with the newer spelling.
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("000001AB", "typed", FrameFormat::Standard)), 2);
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("000001ab", "received", FrameFormat::Standard)), 2);
    EXPECT_EQ(Rows(list),
              (std::vector<Row>{{"0", "00000181", "std2"}, {"1", "00000181", "ext"}, {"2", "000001ab", "received"}}));
    // Frames merged into each row: 181 standard twice, 181 extended once, 1AB twice.
    EXPECT_EQ(list.statistics(0).frames, 2);
    EXPECT_EQ(list.statistics(1).frames, 1);
    EXPECT_EQ(list.statistics(2).frames, 2);
    EXPECT_EQ(counter, 3);
}

TEST(Placement, StatisticsSearchOnlyBelowTheCounter) {
    TrafficList list;
    int counter = 0;
    for (const char* id : {"00000001", "00000002", "00000003"}) AddTrafficRecord(list, counter, Frame(id));
    // Setting the counter back leaves rows 1 and 2 in the list but outside the search, which now
    // covers only row 0.
    counter = 1;
    // Row 2 shows the identifier but lies at or above the counter: a new record at row 1.
    EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000003", "new")), 1);
    EXPECT_EQ(Rows(list)[1], (Row{"1", "00000003", "new"}));
    EXPECT_EQ(counter, 2);
}

TEST(Placement, MergedRowNumbering) {
    for (const MergedNumber numbering : {MergedNumber::RowPosition, MergedNumber::RecordCounter}) {
        TrafficList list;
        int counter = 0;
        for (const char* id : {"00000001", "00000002", "00000003"}) AddTrafficRecord(list, counter, Frame(id));
        EXPECT_EQ(MergeTrafficRecord(list, counter, Frame("00000002", "x"), numbering), 1);
        // RowPosition numbers the merged row by where it is, 1. RecordCounter numbers it by the
        // counter, 3, which a merge into an existing row does not advance.
        const std::string expected = numbering == MergedNumber::RowPosition ? "1" : "3";
        EXPECT_EQ(Rows(list)[1], (Row{expected, "00000002", "x"}));
        EXPECT_EQ(counter, 3);
    }
}

}  // namespace
}  // namespace tovrin
