// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "logs/bus_log.h"
#include "records/logged_record.h"
#include "records/received_record.h"
#include "records/record_files.h"
#include "support/can_frames.h"
#include "support/logged_frame_print.h"
#include "support/temp_dir.h"
#include "support/utc_test.h"

namespace tovrin {
namespace {

// Fri Dec 11 14:03:27.045123 2026 in UTC.
constexpr int64_t T0 = 1796997807045123;

// Makes the record through ReceivedRecord with English texts, then sets the direction, which
// ReceivedRecord is not given.
TrafficRecord Record(int64_t micros, uint32_t id, FrameFormat format, FrameType type, std::vector<uint8_t> data,
                     Direction direction) {
    const CanFrame frame = test::MakeFrame(id, format, type, data);
    LocalTime time;
    time.epochMicros = micros;
    TrafficRecord record = ReceivedRecord(frame, time, true);
    record.direction = direction;
    return record;
}

// Received and sent, standard and extended, data and remote; times a microsecond
// apart and a minute apart.
std::vector<TrafficRecord> Records() {
    using enum FrameFormat;
    using enum FrameType;
    using enum Direction;
    // The remote frames carry data bytes, and 0x7FF appears as both a standard and an extended
    // identifier. The import is compared with FrameEventOf of each record, so whatever that
    // conversion drops must be missing from the files too.
    return {Record(T0, 0x123, Standard, Data, {0x11, 0x22}, Receive),
            Record(T0 + 1, 0x18FF0001, Extended, Remote, {0, 0, 0}, Send),
            Record(T0 + 2000, 0x7FF, Standard, Data, {}, Send),
            Record(T0 + 1'500'000, 0xABC, Extended, Data, {1, 2, 3, 4, 5, 6, 7, 8}, Receive),
            Record(T0 + 61'000'000, 0x7FF, Extended, Remote, {0, 0, 0, 0}, Receive)};
}

class LogExports : public test::UtcTest {
protected:
    // The first two records go in with Create, the others one by one, as Auto Save
    // and monitor --save write them.
    std::string Export(RecordFormat format, const std::string& name) {
        const std::string path = dir.File(name);
        const auto writer = MakeRecordWriter(format, path, true);
        const std::vector<TrafficRecord> records = Records();
        TrafficList first;
        // ReplaceAt puts rows 0 and 1 at their positions before Create writes them.
        for (int i = 0; i < 2; ++i) first.ReplaceAt(i, records[static_cast<size_t>(i)]);
        // An empty error string is success for Create and Append alike.
        EXPECT_EQ(writer->Create(first).error, "");
        for (size_t i = 2; i < records.size(); ++i) EXPECT_EQ(writer->Append(records[i]).error, "");
        return path;
    }

    test::TempDir dir;
};

TEST_F(LogExports, ImportGivesTheSameFramesDirectionsAndMicroseconds) {
    const struct {
        RecordFormat format;
        const char* name;
        bool keepsDirection;
    } formats[] = {{RecordFormat::CandumpLog, "bus.log", false},
                   {RecordFormat::CandumpLogWithDirection, "bus-tr.log", true},
                   {RecordFormat::AscLog, "bus.asc", true},
                   {RecordFormat::CsvLog, "bus.csv", true}};
    // Plain candump keeps no direction, so for that format every expected event becomes a received
    // one; the other formats must return sent as set.
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const BusLog log = ReadBusLog(Export(f.format, f.name));
        EXPECT_EQ(log.error, "");
        EXPECT_EQ(log.problems, std::vector<std::string>{});
        std::vector<FrameEvent> expected;
        for (const TrafficRecord& record : Records()) expected.push_back(FrameEventOf(record));
        if (!f.keepsDirection)
            for (FrameEvent& logged : expected) logged.sent = false;
        // The comparison covers frames, directions and microsecond times, including the 1 µs step
        // between the first two records.
        EXPECT_EQ(log.frames, expected);
    }
}

TEST_F(LogExports, AscFileIsCompleteAfterEveryFrameAndEmptyWithoutFrames) {
    const std::string path = dir.File("bus.asc");
    const auto writer = MakeRecordWriter(RecordFormat::AscLog, path, true);
    // Creating with no rows leaves a zero-byte file, and the header comes only with the first
    // frame.
    ASSERT_EQ(writer->Create(TrafficList{}).error, "");
    EXPECT_EQ(test::ReadFileBytes(path), "");
    size_t frames = 0;
    for (const TrafficRecord& record : Records()) {
        ASSERT_EQ(writer->Append(record).error, "");
        const std::string text = test::ReadFileBytes(path);
        // The closing line is present after every Append, so the file is a complete log at each
        // point, and each read back finds one more frame.
        EXPECT_TRUE(text.ends_with("\nEnd TriggerBlock\n")) << text;
        EXPECT_EQ(ReadBusLog(path).frames.size(), ++frames);
    }
}

TEST_F(LogExports, AscCreateStartsAgainFromItsOwnFirstFrame) {
    const std::string path = dir.File("bus.asc");
    const auto writer = MakeRecordWriter(RecordFormat::AscLog, path, true);
    TrafficList rows;
    rows.ReplaceAt(0, Records()[3]);
    ASSERT_EQ(writer->Create(rows).error, "");
    // The second Create, with no rows, discards record 3 from the first Create, along with its
    // start time.
    ASSERT_EQ(writer->Create(TrafficList{}).error, "");
    ASSERT_EQ(writer->Append(Records()[0]).error, "");
    // The header's start is the first frame's time cut to milliseconds, 14:03:27.045, so the frame
    // at .045123 sits 0.000123 s after it. 1 is the channel, and "d 2" marks a data frame of two
    // bytes.
    EXPECT_EQ(test::ReadFileBytes(path),
              "date Fri Dec 11 14:03:27.045 2026\nbase hex  timestamps absolute\ninternal events logged\n"
              "// version 9.0.0\nBegin Triggerblock Fri Dec 11 14:03:27.045 2026\n"
              "   0.000123 1  123             Rx   d 2 11 22\nEnd TriggerBlock\n");
}

TEST_F(LogExports, AppendReportsAFileThatVanished) {
    const std::string path = dir.File("bus.asc");
    const auto writer = MakeRecordWriter(RecordFormat::AscLog, path, true);
    ASSERT_EQ(writer->Create(TrafficList{}).error, "");
    ASSERT_EQ(writer->Append(Records()[0]).error, "");
    // The file is removed between two Appends, and the next Append's error must name its path.
    std::filesystem::remove(path);
    const std::string error = writer->Append(Records()[1]).error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(LoggedRecord, KeepsWhatTheBusCarries) {
    // A standard frame's packet has room for 16 identifier bits; the bus has 11.
    TrafficRecord wide = Record(T0, 0x1FFF, FrameFormat::Standard, FrameType::Data, {0xFF}, Direction::Send);
    // 0x1FFF & 0x7FF = 0x7FF: a standard identifier keeps only its low 11 bits.
    EXPECT_EQ(FrameEventOf(wide).frame.id, 0x7FFu);
    EXPECT_TRUE(FrameEventOf(wide).sent);
    wide.frame.format = FrameFormat::Extended;
    wide.frame.id = 0xFFFFFFFF;
    // An extended identifier keeps 29 bits, so 0xFFFFFFFF becomes 0x1FFFFFFF.
    EXPECT_EQ(FrameEventOf(wide).frame.id, 0x1FFFFFFFu);
    // A remote frame's packet may carry bytes; the frame on the bus has none.
    const TrafficRecord remote =
        Record(T0, 0x123, FrameFormat::Standard, FrameType::Remote, {1, 2, 3}, Direction::Receive);
    // carried counts the bytes on the bus, 0 for a remote frame, while length keeps the 3 the
    // packet gave.
    EXPECT_EQ(FrameEventOf(remote).frame.carried, 0u);
    EXPECT_EQ(FrameEventOf(remote).frame.length, 3u);
}

}  // namespace
}  // namespace tovrin
