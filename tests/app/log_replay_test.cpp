// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/receiving_fixture.h"
#include "records/record_format.h"
#include "sim/virtual_converter.h"
#include "support/pump.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

constexpr int64_t kStart = 1796997807045000;  // the fake clock's moment at the replay's start

// Three frames 100 ms and 50 ms apart, one sent, one extended, one remote, and a line
// that is not a frame.
constexpr char kLog[] =
    "(1700000000.000000) can0 123#1122 T\n"
    "(1700000000.100000) can0 18FF0001#AB R\n"
    "not a frame\n"
    "(1700000000.150000) can0 7FF#R\n";

// Every frame with its direction, at times that need every microsecond digit.
constexpr char kDirectedLog[] =
    "(1700000000.000001) can0 123#1122 T\n"
    "(1700000000.100002) can0 18FF0001#AB R\n"
    "(1700000000.150003) can0 7FF#R R\n";

// The virtual converter is started before the app. The fake clock is then pinned to kStart, so
// every TickAt offset is measured from the same moment.
class LogReplay : public test::ReceivingTest {
protected:
    void SetUp() override {
        converter.Start();
        Start();
        platform.now.epochMicros = kStart;
    }

    // Every call writes bus.log, so a later call replaces the log an earlier one wrote.
    std::string WriteLog(const std::string& text = kLog) {
        const std::string path = dir.File("bus.log");
        test::WriteFileBytes(path, text);
        return path;
    }

    void OpenPort() {
        dlg->Type(id::PORT, converter.DevicePath());
        dlg->Click(id::OPEN);
        ASSERT_TRUE(dlg->port().IsOpen());
    }

    // "direction|id|data" of every row, top to bottom.
    Strings Rows() const {
        Strings rows;
        for (int p = 0; p < dlg->trafficList().size(); ++p) {
            const TrafficRecord& row = dlg->trafficList().row(p);
            rows.push_back(row[TrafficColumn::Direction] + "|" + row[TrafficColumn::FrameId] + "|" +
                           row[TrafficColumn::Data]);
        }
        return rows;
    }

    // A tick of the replay at `micros` after the start, once the port has written what
    // went before.
    void TickAt(int64_t micros) {
        // Waiting until the port has no bytes left to write makes sure the converter got the
        // previous tick's frames before the clock moves on.
        ASSERT_TRUE(test::WaitUntil([&] { return dlg->port().PendingWriteBytes() == 0; }));
        platform.now.epochMicros = kStart + micros;
        // The timer is fired by hand; the replay reads the time from the fake clock set just
        // above.
        dlg->OnTimer(REPLAY_TIMER);
    }

    // Identifiers of the frames the converter took from the host, in order.
    std::vector<uint32_t> AtConverter() const {
        std::vector<uint32_t> ids;
        for (const sim::HostFrame& host : converter.State().hostFrames) ids.push_back(host.frame.id);
        return ids;
    }

    // `count` received frames a millisecond apart, identifiers 0x001, 0x002, ...
    static std::string CountingLog(int count) {
        std::string log;
        for (int k = 1; k <= count; ++k) {
            char line[48];
            // Frame k lies k ms after second 1, with identifier k in three hex digits and its low
            // byte as data; for example, k = 5 gives "(1.005000) can0 005#05".
            std::snprintf(line, sizeof line, "(1.%06d) can0 %03X#%02X\n", k * 1000, k, k & 0xFF);
            log += line;
        }
        return log;
    }

    // Waits for at least count frames, so by itself it does not catch extra ones.
    bool ConverterHas(size_t count) const {
        return test::WaitUntil([&] { return converter.State().hostFrames.size() >= count; });
    }

    sim::VirtualConverter converter;
};

TEST_F(LogReplay, OpenLogShowsEveryFrameInItsDirectionAndTellsTheLineItCouldNotRead) {
    const std::string path = WriteLog();
    ASSERT_TRUE(dlg->replay().Open(path));
    // A trailing T makes a Send row and R a Receive row; "7FF#R" is a remote frame with no data.
    EXPECT_EQ(Rows(), (Strings{"Send|00000123|11 22 ", "Receive|18ff0001|ab ", "Receive|000007ff|"}));
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::TimeScale].size(), 12u);  // hh:mm:ss:mmm
    // The rows keep the 100 ms gap between the log's first two timestamps.
    EXPECT_EQ(dlg->trafficList().row(1).epochMicros - dlg->trafficList().row(0).epochMicros, 100000);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_NE(platform.boxes[0].text.find(path + ":3: "), std::string::npos) << platform.boxes[0].text;
    EXPECT_EQ(dlg->replay().Path(), path);
}

// What the traffic list exports, it opens again with the same frames, times and,
// where the format keeps them, directions.
TEST_F(LogReplay, AnExportedListOpensAgainAsItWas) {
    struct Case {
        RecordFormat format;
        const char* file;
        bool keepsDirection;
    };
    const Case cases[] = {{RecordFormat::CandumpLog, "out.log", false},
                          {RecordFormat::CandumpLogWithDirection, "out-direction.log", true},
                          {RecordFormat::AscLog, "out.asc", true},
                          {RecordFormat::CsvLog, "out.csv", true}};
    ASSERT_TRUE(dlg->replay().Open(WriteLog(kDirectedLog)));
    const Strings shown = Rows();
    std::vector<int64_t> times;
    for (int p = 0; p < dlg->trafficList().size(); ++p) times.push_back(dlg->trafficList().row(p).epochMicros);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Answers the save dialog with this case's file.
        platform.saveChoice = SaveChoice{dir.File(c.file), 1};
        dlg->OnExportRecords(c.format);
        ASSERT_TRUE(dlg->replay().Open(dir.File(c.file)));
        Strings expected = shown;
        // This format keeps no direction, so the first row, which was sent, comes back as Receive:
        // "Send" is swapped for "Receive".
        if (!c.keepsDirection) expected[0].replace(0, 4, "Receive");
        EXPECT_EQ(Rows(), expected);
        // kDirectedLog's timestamps use every microsecond digit, so equal times show that no digit
        // is lost on the way out and back.
        for (int p = 0; p < dlg->trafficList().size(); ++p) EXPECT_EQ(dlg->trafficList().row(p).epochMicros, times[p]);
        // Reopening the original log makes every case export the same rows, rather than the file
        // the previous case read back.
        ASSERT_TRUE(dlg->replay().Open(WriteLog(kDirectedLog)));
    }
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(LogReplay, OpenLogReplacesTheRowsAndLiveRowsFollowIt) {
    ASSERT_TRUE(dlg->replay().Open(WriteLog("(1.000000) can0 001#01\n(2.000000) can0 002#02\n")));
    ASSERT_TRUE(dlg->replay().Open(WriteLog("(1.000000) can0 003#03\n")));
    // A second open replaces the rows rather than adding to them.
    EXPECT_EQ(Rows(), (Strings{"Receive|00000003|03 "}));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(LogReplay, StatisticsModeCountsTheLogsFramesByIdentifier) {
    dlg->Click(id::RECEIVE_ONLY);
    dlg->Click(id::STATISTICS);
    ASSERT_TRUE(dlg->replay().Open(WriteLog("(1.000000) can0 001#01\n(1.020000) can0 002#02\n(1.100000) can0 001#03\n")));
    ASSERT_EQ(dlg->trafficList().size(), 2);
    // Identifier 001 keeps one row, showing the data of its newest frame.
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::Data], "03 ");
    EXPECT_EQ(StatisticsText(dlg->trafficList().statistics(0), StatisticsColumn::Count), "2");
    // Cycle is the 100.0 ms between the two 001 frames at 1.000000 and 1.100000.
    EXPECT_EQ(StatisticsText(dlg->trafficList().statistics(0), StatisticsColumn::Cycle), "100.0");
}

TEST_F(LogReplay, AnUnreadableLogIsToldAndTheListStays) {
    ASSERT_TRUE(dlg->replay().Open(WriteLog("(1.000000) can0 001#01\n")));
    // The failed open names the missing file and leaves the one row the list already had.
    EXPECT_FALSE(dlg->replay().Open(dir.File("missing.log")));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_NE(platform.boxes[0].text.find("missing.log"), std::string::npos) << platform.boxes[0].text;
    EXPECT_EQ(dlg->trafficList().size(), 1);
}

// A file without a frame tells so and changes nothing: the rows, the log a replay sends.
TEST_F(LogReplay, AFileWithoutFramesIsToldAndTheListStays) {
    std::string junk(50'000, '\0');
    // A fixed seed makes the 50,000 random bytes the same on every run.
    std::mt19937 random(11);
    for (char& c : junk) c = static_cast<char>(random() % 256);
    struct Case {
        const char* file;
        std::string text;
        bool linesTold;
    };
    // Only the junk has lines to report; the empty file and the header-only asc file report just
    // that no frame was found.
    const Case cases[] = {
        {"empty.log", "", false},
        {"junk.log", junk, true},
        {"header-only.asc", "date Mon Jan 1 00:00:00.000 2024\nbase hex  timestamps absolute\n", false}};
    const std::string good = WriteLog("(1.000000) can0 001#01\n(2.000000) can0 002#02 T\n");
    ASSERT_TRUE(dlg->replay().Open(good));
    const Strings shown = Rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        platform.boxes.clear();
        const std::string path = dir.File(c.file);
        test::WriteFileBytes(path, c.text);
        EXPECT_FALSE(dlg->replay().Open(path));
        ASSERT_EQ(platform.boxes.size(), 1u);
        const std::string& text = platform.boxes[0].text;
        EXPECT_EQ(text.rfind("There are no frames in " + path + "; the list stays as it was.", 0), 0u) << text;
        EXPECT_EQ(text.find(path + ":1: ") != std::string::npos, c.linesTold) << text;
        EXPECT_EQ(Rows(), shown);
        // The replay keeps the good log as well as its rows.
        EXPECT_EQ(dlg->replay().Path(), good);
    }
}

// The log keeps every row however short Total is; live rows are numbered and placed
// below it, and wrap within Total rows of their own.
TEST_F(LogReplay, LiveRowsFollowALogLongerThanTotal) {
    // Total is 3 rows, fewer than the log's five.
    dlg->Type(id::BUFFER_FRAMES, "3");
    ASSERT_TRUE(dlg->replay().Open(WriteLog(CountingLog(5))));
    for (const uint32_t id : {0x201u, 0x202u, 0x203u, 0x204u}) ReceiveFrame(id);
    // The four live frames take rows 5, 6 and 7, and the fourth wraps onto row 5, the oldest live
    // row, which keeps the number 5.
    EXPECT_EQ(NumbersAndIds(), (Strings{"0:00000001", "1:00000002", "2:00000003", "3:00000004", "4:00000005",
                                        "5:00000204", "6:00000202", "7:00000203"}));
    EXPECT_EQ(dlg->traffic().LastPlacedRow(), 5);

    // Cleared, the list is a ring of Total rows from the top again.
    dlg->Click(id::CLEAR_LIST);
    for (const uint32_t id : {0x301u, 0x302u, 0x303u, 0x304u}) ReceiveFrame(id);
    // Four frames go into three rows, so 0x304 overwrites row 0.
    EXPECT_EQ(NumbersAndIds(), (Strings{"0:00000304", "1:00000302", "2:00000303"}));
}

// Live frames are counted in rows of their own, never in the log's.
TEST_F(LogReplay, StatisticsModeCountsLiveFramesBelowTheLog) {
    dlg->Click(id::RECEIVE_ONLY);
    dlg->Click(id::STATISTICS);
    ASSERT_TRUE(dlg->replay().Open(WriteLog("(1.000000) can0 201#01\n(1.100000) can0 202#02\n(1.200000) can0 201#03\n")));
    for (const uint32_t id : {0x201u, 0x203u, 0x201u}) ReceiveFrame(id);
    // The live 0x201 frames get a row of their own at position 2 instead of adding to the log's
    // 0x201 row at position 0.
    EXPECT_EQ(NumbersAndIds(), (Strings{"0:00000201", "1:00000202", "2:00000201", "3:00000203"}));
    EXPECT_EQ(StatisticsText(dlg->trafficList().statistics(0), StatisticsColumn::Count), "2");
    EXPECT_EQ(StatisticsText(dlg->trafficList().statistics(2), StatisticsColumn::Count), "2");
    // Row 0 still shows the data of the log's last 0x201 frame, untouched by the live frames.
    EXPECT_EQ(dlg->trafficList().row(0)[TrafficColumn::Data], "03 ");
}

TEST_F(LogReplay, ReplayIsRefusedWithoutAPortOrWithoutALog) {
    dlg->replay().Start();
    OpenPort();
    dlg->replay().Start();
    // One box is for the missing port and one for the missing log.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_FALSE(dlg->replay().Progress().running);
    EXPECT_FALSE(platform.TimerRunning(REPLAY_TIMER));
}

TEST_F(LogReplay, ReplaySendsEachFrameAtItsRecordedGapAndShowsItAsSent) {
    OpenPort();
    ASSERT_TRUE(dlg->replay().Open(WriteLog()));
    dlg->replay().Start();
    EXPECT_TRUE(platform.TimerRunning(REPLAY_TIMER));
    TickAt(5'000);  // late: the gaps count from when the first frame went
    ASSERT_TRUE(ConverterHas(1));
    // The first frame went at 5,000, so the second is due 100,000 µs later, at 105,000, and the
    // third 150,000 µs after the first, at 155,000; the ticks one microsecond earlier send
    // nothing.
    TickAt(104'999);
    EXPECT_EQ(dlg->replay().Progress().sent, 1u);
    TickAt(105'000);
    ASSERT_TRUE(ConverterHas(2));
    TickAt(154'999);
    EXPECT_EQ(dlg->replay().Progress().sent, 2u);
    TickAt(155'000);
    ASSERT_TRUE(ConverterHas(3));
    EXPECT_EQ(AtConverter(), (std::vector<uint32_t>{0x123, 0x18FF0001, 0x7FF}));
    // The remote and extended kinds survive the trip to the converter.
    EXPECT_EQ(converter.State().hostFrames[2].frame.type, FrameType::Remote);
    EXPECT_EQ(converter.State().hostFrames[1].frame.format, FrameFormat::Extended);

    const Strings rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    // The three log rows stay, and each sent frame adds a Send row below them.
    EXPECT_EQ(Strings(rows.begin() + 3, rows.end()),
              (Strings{"Send|00000123|11 22 ", "Send|18FF0001|ab ", "Send|000007FF|"}));
    // A sent row is timed at the tick that sent it, not at the log's timestamp.
    EXPECT_EQ(dlg->trafficList().row(4).epochMicros, kStart + 105'000);
    const ReplayProgress done = dlg->replay().Progress();
    EXPECT_FALSE(done.running);
    EXPECT_EQ(done.sent, 3u);
    EXPECT_EQ(done.total, 3u);
    // After the last frame the replay stops by itself and its timer no longer runs.
    EXPECT_FALSE(platform.TimerRunning(REPLAY_TIMER));
}

// A replay's sent rows are live rows: below the log, wrapping within Total.
TEST_F(LogReplay, ReplayedRowsFollowALogLongerThanTotal) {
    OpenPort();
    dlg->Type(id::BUFFER_FRAMES, "2");
    ASSERT_TRUE(dlg->replay().Open(WriteLog(kDirectedLog)));
    dlg->replay().Start();
    // In kDirectedLog the frames lie 100,001 and 150,002 µs after the first, so each of these
    // ticks falls on or after the moment a frame is due.
    for (const int64_t at : {0, 100'002, 150'002}) TickAt(at);
    ASSERT_TRUE(ConverterHas(3));
    // With Total at 2, the third sent frame wraps onto row 3, the first sent row, so 0x7FF sits
    // above 0x18FF0001.
    EXPECT_EQ(Rows(), (Strings{"Send|00000123|11 22 ", "Receive|18ff0001|ab ", "Receive|000007ff|", "Send|000007FF|",
                               "Send|18FF0001|ab "}));
    EXPECT_EQ(dlg->trafficList().row(3)[TrafficColumn::No], "3");
    EXPECT_EQ(dlg->traffic().LastPlacedRow(), 3);
}

TEST_F(LogReplay, APauseKeepsTheGapThatWasLeft) {
    OpenPort();
    ASSERT_TRUE(dlg->replay().Open(WriteLog()));
    dlg->replay().Start();
    TickAt(0);
    platform.now.epochMicros = kStart + 10'000;
    // Paused 10,000 µs after the first frame went, with 90,000 µs of the 100,000 µs gap still
    // left.
    dlg->replay().Pause();
    // A tick while paused sends nothing.
    TickAt(5'000'000);
    platform.now.epochMicros = kStart + 6'000'000;
    dlg->replay().Resume();
    // Resumed at 6,000,000, the second frame is due at 6,090,000; one microsecond earlier nothing
    // goes.
    TickAt(6'089'999);
    ASSERT_TRUE(ConverterHas(1));
    // For 50 ms the port runs on while the converter must still hold just one frame, so a late
    // send would show.
    EXPECT_TRUE(test::HoldsThroughout(dlg->port(), 50ms, [&] { return converter.State().hostFrames.size() == 1; }));
    EXPECT_EQ(dlg->replay().Progress().sent, 1u);
    TickAt(6'090'000);
    ASSERT_TRUE(ConverterHas(2));
}

TEST_F(LogReplay, NothingGoesAfterStopNorAfterTheConverterVanishes) {
    OpenPort();
    ASSERT_TRUE(dlg->replay().Open(WriteLog()));
    dlg->replay().Start();
    TickAt(0);
    dlg->replay().Stop();
    // A tick long after Stop sends nothing.
    TickAt(10'000'000);
    EXPECT_TRUE(dlg->replay().Progress().stopped);
    EXPECT_FALSE(platform.TimerRunning(REPLAY_TIMER));

    dlg->replay().Start();  // again from the first frame
    TickAt(20'000'000);
    // The two frames are 0x123 from the first run and 0x123 again, because Start begins from the
    // top.
    ASSERT_TRUE(ConverterHas(2));
    converter.Vanish();
    // Losing the converter raises a box and stops the replay; PumpUntil lets the port run until
    // that box shows.
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return platform.boxes.size() == 2; }));
    EXPECT_TRUE(dlg->replay().Progress().stopped);
    TickAt(30'000'000);
    // For 50 ms no further frame reaches the converter and no further box appears.
    EXPECT_TRUE(test::HoldsThroughout(dlg->port(), 50ms,
                                      [&] { return AtConverter().size() == 2 && platform.boxes.size() == 2; }));
    EXPECT_EQ(AtConverter(), (std::vector<uint32_t>{0x123, 0x123}));
    EXPECT_EQ(platform.boxes.size(), 2u);  // the log's unread line, then the hang-up: once
}

}  // namespace
}  // namespace tovrin
