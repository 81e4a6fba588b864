// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/capture_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "logs/asc_log_writer.h"
#include "logs/bus_log.h"
#include "logs/candump_log_writer.h"
#include "logs/csv_log_writer.h"
#include "support/can_frames.h"
#include "support/hex.h"
#include "support/temp_dir.h"
#include "support/utc_test.h"

namespace tovrin {
namespace {

constexpr int64_t MS = 1000;
constexpr int64_t T0 = 1796997807'000'000;

// Each frame carries one data byte, its counter, which Counters reads back to tell frames apart.
FrameEvent At(int64_t millis, uint32_t id, uint8_t counter = 0) {
    return {T0 + millis * MS, test::MakeFrame(id, FrameFormat::Standard, FrameType::Data, {counter})};
}

// A frame every 100 ms from 0 to 4.9 s, each with its number in its byte.
std::vector<FrameEvent> Traffic() {
    std::vector<FrameEvent> frames;
    for (int i = 0; i < 50; ++i) frames.push_back(At(i * 100, 0x100, static_cast<uint8_t>(i)));
    return frames;
}

CaptureFormat Candump() {
    return {".log", [] { return std::make_unique<CandumpLog>(true); }};
}

class Capture : public test::UtcTest {  // file names from local time: UTC in tests
protected:
    // Times are given in milliseconds and stored in microseconds. The ring keeps 3 s of frames,
    // longer than any before-window used here, and files go into the test's temporary directory.
    CaptureSettings Settings(int64_t beforeMs, int64_t afterMs, CaptureFormat format = Candump()) {
        CaptureSettings settings;
        settings.beforeMicros = beforeMs * MS;
        settings.afterMicros = afterMs * MS;
        settings.keepMicros = 3000 * MS;
        settings.directory = dir.path().string();
        settings.format = std::move(format);
        return settings;
    }

    static FilterProgram Trigger(const char* expression) {
        // This compiles without a DBC set. std::get throws if the expression fails to compile, so
        // a bad trigger fails the test at once.
        return std::get<FilterProgram>(FilterProgram::Compile(expression, nullptr));
    }

    // The counters of the frames a file holds, as read back by the log reader.
    static std::vector<int> Counters(const std::string& path) {
        const BusLog log = ReadBusLog(path);
        // A file read back with no error and no problems shows that the writer and the reader
        // agree on the format.
        EXPECT_EQ(log.error, "");
        EXPECT_TRUE(log.problems.empty());
        std::vector<int> counters;
        for (const FrameEvent& event : log.frames) counters.push_back(event.frame.data[0]);
        return counters;
    }

    static std::vector<int> Range(int first, int last) {
        std::vector<int> range;
        for (int i = first; i <= last; ++i) range.push_back(i);
        return range;
    }

    test::TempDir dir;
};

TEST_F(Capture, TheFileHoldsExactlyTheFramesOfTheWindowInEachFormat) {
    const CaptureFormat formats[] = {
        Candump(),
        {".asc", [] { return std::make_unique<AscLog>(); }},
        {".csv", [] { return std::make_unique<CsvLog>(); }},
    };
    // A new recorder runs the same traffic for each format; only the extension and the file's
    // layout differ.
    for (const CaptureFormat& format : formats) {
        SCOPED_TRACE(format.extension);
        CaptureRecorder recorder(Settings(1000, 1000, format), Trigger("id == 0x7DF"));
        for (const FrameEvent& event : Traffic()) {
            recorder.Add(event);
            // The trigger frame, counter 99, is added right after frame 20 at 2.05 s, so the
            // window runs from 1.05 s to 3.05 s.
            if (event.epochMicros == T0 + 2000 * MS) recorder.Add(At(2050, 0x7DF, 99));
        }
        // Frame 31 at 3.1 s is the first past the window's end, and its arrival closes the
        // capture.
        EXPECT_FALSE(recorder.CaptureOpen()) << "the frame at 3.1 s closed it";
        const std::vector<CaptureWritten> written = recorder.TakeWritten();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].triggerMicros, T0 + 2050 * MS);
        EXPECT_EQ(written[0].cause, CaptureCause::Expression);
        // The name comes from the trigger's time in UTC to the millisecond (.050 here), plus the
        // format's extension.
        EXPECT_EQ(written[0].path, dir.File("capture-2026-12-11T14-03-29.050" + format.extension));
        // 1.05 s before to 1.05 s after: frames 11 to 30, the trigger among them.
        std::vector<int> expected = Range(11, 20);
        expected.push_back(99);
        for (const int i : Range(21, 30)) expected.push_back(i);
        EXPECT_EQ(Counters(written[0].path), expected);
        EXPECT_EQ(written[0].frames, expected.size());
        // Removing the file leaves the directory empty for the next format's file of the same
        // moment.
        std::filesystem::remove(written[0].path);
    }
}

TEST_F(Capture, WindowEndsAreIncludedAndATriggerWhileOpenExtendsIt) {
    // Frame 10 at 1 s opens a window from 0.5 s to 2 s. Frame 15 at 1.5 s arrives while it is
    // open, so it pushes the end to 2.5 s instead of starting a second file. The trigger time
    // stays that of frame 10.
    CaptureRecorder recorder(Settings(500, 1000), Trigger("data[0] == 10 or data[0] == 15"));
    for (const FrameEvent& event : Traffic()) recorder.Add(event);
    const std::vector<CaptureWritten> written = recorder.TakeWritten();
    ASSERT_EQ(written.size(), 1u) << "the second trigger came while the capture was open";
    EXPECT_EQ(written[0].triggerMicros, T0 + 1000 * MS);
    // From 0.5 s (frame 5, exactly at the start) to 1.5 s + 1 s (frame 25, exactly at the end).
    EXPECT_EQ(Counters(written[0].path), Range(5, 25));
}

TEST_F(Capture, ATriggerAfterTheCaptureClosedStartsTheNextFile) {
    // With 300 ms on each side, frame 10 gives a window of 0.7 s to 1.3 s, closed by frame 14 at
    // 1.4 s. Frame 15 then opens 1.2 s to 1.8 s, so frames 12 and 13 come from the ring into the
    // second file as well.
    CaptureRecorder recorder(Settings(300, 300), Trigger("data[0] == 10 or data[0] == 15"));
    for (const FrameEvent& event : Traffic()) recorder.Add(event);
    const std::vector<CaptureWritten> written = recorder.TakeWritten();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(Counters(written[0].path), Range(7, 13));
    EXPECT_EQ(Counters(written[1].path), Range(12, 18)) << "each file has its whole window";
    EXPECT_NE(written[0].path, written[1].path);
}

TEST_F(Capture, TwoCapturesInOneMillisecondGetTwoNames) {
    // A window of zero before and after holds only frames stamped at the trigger's own time.
    CaptureRecorder recorder(Settings(0, 0), Trigger("id == 0x7DF"));
    recorder.Add(At(0, 0x7DF));
    recorder.Add(At(0, 0x100));
    // Moving the clock a second on closes the first capture, which holds the trigger and the 0x100
    // frame, both at time 0.
    recorder.AdvanceTo(T0 + 1000 * MS);
    recorder.Add(At(0, 0x7DF));  // a log whose clock stood still
    // Finish writes the capture that is still open.
    recorder.Finish();
    const std::vector<CaptureWritten> written = recorder.TakeWritten();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].path, dir.File("capture-2026-12-11T14-03-27.000.log"));
    // A second file in the same millisecond gets -2 before the extension instead of taking the
    // first file's name.
    EXPECT_EQ(written[1].path, dir.File("capture-2026-12-11T14-03-27.000-2.log"));
    EXPECT_EQ(written[0].frames, 2u);
    EXPECT_EQ(written[1].frames, 3u) << "the ring's frames of that moment, the first capture's among them";
}

TEST_F(Capture, AMarkOrAChangedErrorStateTriggersAndTheClockClosesAQuietCapture) {
    // There is no trigger expression, so only Mark and changes of error state open captures here.
    CaptureRecorder recorder(Settings(1000, 1000), std::nullopt);
    for (const FrameEvent& event : Traffic()) recorder.Add(event);
    // A mark at 5 s opens a window from 4 s to 6 s. The traffic ended at 4.9 s, so the window
    // holds frames 40 to 49.
    recorder.Mark(T0 + 5000 * MS);
    recorder.AdvanceTo(T0 + 6000 * MS);
    EXPECT_TRUE(recorder.CaptureOpen()) << "frames of its last moment may still be on their way";
    // By 6.6 s the clock alone has closed the capture, though no frame came after its end.
    recorder.AdvanceTo(T0 + 6600 * MS);
    EXPECT_FALSE(recorder.CaptureOpen());

    // Two six-byte samples are used. The first array's reading is sent twice and the second
    // array's once, so only a change between consecutive samples opens a capture.
    const uint8_t active[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t passive[6] = {0, 130, 0, 1, 1, 3};
    recorder.AddErrorSample(ReadBusErrorSample(active, T0 + 7000 * MS));  // the first: where it stands
    recorder.AddErrorSample(ReadBusErrorSample(active, T0 + 7100 * MS));
    EXPECT_FALSE(recorder.CaptureOpen());
    // The differing sample opens a capture caused by ErrorState. Its window starts at 6.2 s, after
    // the last frame at 4.9 s, so Finish writes it empty.
    recorder.AddErrorSample(ReadBusErrorSample(passive, T0 + 7200 * MS));
    EXPECT_TRUE(recorder.CaptureOpen());
    recorder.Finish();

    const std::vector<CaptureWritten> written = recorder.TakeWritten();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].cause, CaptureCause::Mark);
    EXPECT_EQ(Counters(written[0].path), Range(40, 49));
    EXPECT_EQ(written[1].cause, CaptureCause::ErrorState);
    EXPECT_EQ(written[1].frames, 0u) << "no frame came in its window";
}

TEST_F(Capture, AFileThatCannotBeCreatedIsToldOncePerWindowAndRecordingGoesOn) {
    CaptureSettings settings = Settings(100, 300);
    // Pointing at a directory that does not exist makes creating each file fail with ENOENT.
    settings.directory = dir.File("missing");
    // Held from frame 1 to 10 and again from 20 on: two incidents.
    CaptureRecorder recorder(std::move(settings), Trigger("data[0] in 1..10 or data[0] >= 20"));
    // Frames 1 to 10 keep extending one window until frame 14 at 1.4 s passes its end of 1.3 s.
    // Frame 20 at 2 s starts the second window. Later triggers within a window add no further
    // failure.
    for (const FrameEvent& event : Traffic()) recorder.Add(event);
    const std::vector<CaptureFailure> failures = recorder.TakeFailures();
    ASSERT_EQ(failures.size(), 2u);
    // The .100 in the name is frame 1's time of 100 ms, when the first trigger came.
    EXPECT_EQ(failures[0].path, dir.File("missing/capture-2026-12-11T14-03-27.100.log"));
    EXPECT_EQ(failures[0].error, ENOENT);
    EXPECT_EQ(failures[1].path, dir.File("missing/capture-2026-12-11T14-03-29.000.log"));
    // Captures whose file could not be created appear only among the failures, not among the
    // written files.
    EXPECT_TRUE(recorder.TakeWritten().empty());
}

TEST(CaptureRingKeeping, LetsGoOfFramesOlderThanItsStretch) {
    // A one-second stretch keeps the frames within 1 s of the newest frame.
    CaptureRing ring(1000 * MS);
    for (const FrameEvent& event : Traffic()) ring.Add(event);
    EXPECT_EQ(ring.Size(), 11u);  // 3.9 s to 4.9 s, both ends
    std::vector<int> from;
    // ForEachFrom begins at the frame stamped exactly 4.5 s and includes it.
    ring.ForEachFrom(T0 + 4500 * MS, [&](const FrameEvent& event) { from.push_back(event.frame.data[0]); });
    EXPECT_EQ(from, (std::vector<int>{45, 46, 47, 48, 49}));
}

}  // namespace
}  // namespace tovrin
