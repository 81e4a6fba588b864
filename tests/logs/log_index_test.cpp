// SPDX-License-Identifier: GPL-3.0-or-later
// The background index of a log: every frame found again from it in every format,
// times looked up, and damaged, shrinking or abandoned files that end it cleanly.
#include "logs/log_index.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "log_fixture.h"
#include "logs/bus_log.h"
#include "logs/log_formats.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace test;
using enum FrameFormat;
using enum FrameType;

constexpr uint64_t STEP = LogIndex::STEP;

std::vector<FrameEvent> Traffic(size_t count) {
    std::vector<FrameEvent> frames;
    for (size_t i = 0; i < count; ++i) {
        const auto b = static_cast<uint8_t>(i);
        frames.push_back(i % 7 == 3
                             ? Logged(T0 + int64_t(i) * 1000, 0x1ABC000 + i % 4096, Extended, Remote, 2, {}, false)
                             : Logged(T0 + int64_t(i) * 1000, 0x100 + i % 256, Standard, Data, 3,
                                      {b, uint8_t(i >> 8), uint8_t(i >> 16)}, i % 2 == 0));
    }
    return frames;
}

void WriteLog(const std::string& path, const std::string& format, const std::vector<FrameEvent>& frames) {
    FileOutput out(path);
    const std::unique_ptr<LogWriter> writer = FindLogWriteFormat(format)->writer(out);
    for (const FrameEvent& logged : frames) writer->Write(logged);
    writer->Finish();
    ASSERT_EQ(out.Close(), "");
}

bool Finishes(const LogIndex& index) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!index.Now().done)
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

struct FormatCase {
    const char* format;
    const char* file;
};

class EveryFormat : public ::testing::TestWithParam<FormatCase> {};

// The frames read through the index are those a whole reading gives, on each side of
// every mark, whether the log is indexed where it lies or through a copy.
TEST_P(EveryFormat, FindsEveryFrameAgain) {
    TempDir dir;
    const std::string path = dir.File(GetParam().file);
    const size_t count = 3 * STEP + 17;
    WriteLog(path, GetParam().format, Traffic(count));
    const std::vector<FrameEvent> whole = ReadBusLog(path).frames;
    ASSERT_EQ(whole.size(), count);

    LogIndex index(path, dir.path().string());
    ASSERT_TRUE(Finishes(index));
    EXPECT_EQ(index.Report().error, "");
    EXPECT_EQ(index.Now().rows, count);
    EXPECT_FALSE(index.Now().cancelled);
    for (const uint64_t first : {uint64_t{0}, STEP - 2, STEP, 2 * STEP + 5, uint64_t{count - 3}}) {
        const std::vector<FrameEvent> frames = index.Frames(first, 5);
        const auto from = whole.begin() + static_cast<ptrdiff_t>(first);
        EXPECT_EQ(frames, std::vector<FrameEvent>(from, std::min(from + 5, whole.end()))) << "from frame " << first;
    }
    EXPECT_TRUE(index.Frames(count, 5).empty());
    EXPECT_EQ(index.RowAt(T0 + 2000 * 1000 + 1), 2001u);
    EXPECT_EQ(index.RowAt(T0), 0u);
    EXPECT_EQ(index.RowAt(T0 + int64_t(count) * 1000), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(LogIndex, EveryFormat,
                         ::testing::Values(FormatCase{"candump-direction", "bus.log"}, FormatCase{"csv", "bus.csv"},
                                           FormatCase{"trc", "bus.trc"}, FormatCase{"asc", "bus.asc"},
                                           FormatCase{"blf", "bus.blf"}, FormatCase{"pcapng", "bus.pcapng"},
                                           FormatCase{"candump", "bus.log.gz"}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

// A header before the first frame is read again before each entry into the middle.
TEST(LogIndex, EntersAfterTheOpeningLines) {
    TempDir dir;
    const std::string path = dir.File("bus.trc");
    WriteLog(path, "trc-1.1", Traffic(2 * STEP + 1));
    const std::vector<FrameEvent> whole = ReadBusLog(path).frames;
    LogIndex index(path, dir.path().string());
    ASSERT_TRUE(Finishes(index));
    EXPECT_EQ(index.Frames(2 * STEP, 1), std::vector<FrameEvent>{whole.back()});
}

// What cannot be read ends the index with what it found: nothing hangs or crashes.
TEST(LogIndex, DamagedFilesEndIt) {
    TempDir dir;
    WriteLog(dir.File("whole.blf"), "blf", Traffic(50000));
    WriteLog(dir.File("whole.log.gz"), "candump", Traffic(5000));
    const std::string blf = ReadFileBytes(dir.File("whole.blf"));
    const std::string gz = ReadFileBytes(dir.File("whole.log.gz"));
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
        bool error;  // the log cannot be read at all
    };
    const std::vector<Case> cases = {
        {"empty.log", "", false, false},
        {"garbage.bin", std::string(100000, '\xA7'), false, true},
        {"lines.log", "(1.000000) can0 123#11\nnot a frame\n\x01\x02\n(1.000001) can0 124#22\n", true, false},
        {"cut.blf", blf.substr(0, blf.size() / 2), true, false},
        {"cut.log.gz", gz.substr(0, gz.size() / 2), true, true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        WriteFileBytes(path, c.bytes);
        LogIndex index(path, dir.path().string());
        ASSERT_TRUE(Finishes(index)) << c.name;
        const uint64_t rows = index.Now().rows;
        EXPECT_EQ(rows > 0, c.readable) << c.name;
        EXPECT_EQ(index.Frames(0, 100000).size(), rows) << c.name;
        EXPECT_EQ(!index.Report().error.empty(), c.error) << c.name << ": " << index.Report().error;
    }
}

// A log that shrinks under the index: the index ends, and rows past the file's new end
// come back empty instead of wrong or as a crash.
TEST(LogIndex, FileThatShrinks) {
    TempDir dir;
    const std::string path = dir.File("bus.log");
    const size_t count = 200 * STEP;
    WriteLog(path, "candump-direction", Traffic(count));
    {
        LogIndex index(path, dir.path().string());
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        ASSERT_TRUE(Finishes(index));
        EXPECT_LE(index.Now().rows, count);
    }
    WriteLog(path, "candump-direction", Traffic(count));
    LogIndex index(path, dir.path().string());
    ASSERT_TRUE(Finishes(index));
    ASSERT_EQ(index.Now().rows, count);
    const std::string bytes = ReadFileBytes(path);
    size_t cut = 0;
    for (size_t line = 0; line < count / 2; ++line) cut = bytes.find('\n', cut) + 1;
    std::filesystem::resize_file(path, cut + 7);  // in the middle of frame count / 2's line
    EXPECT_TRUE(index.Frames(count - 10, 10).empty());
    const std::vector<FrameEvent> all = Traffic(count);
    EXPECT_EQ(index.Frames(count / 2 - 5, 100),
              std::vector<FrameEvent>(all.begin() + count / 2 - 5, all.begin() + count / 2));
}

// Cancelled, it stops soon and keeps the rows it reached.
TEST(LogIndex, Cancel) {
    TempDir dir;
    const std::string path = dir.File("bus.log");
    WriteLog(path, "candump", Traffic(400 * STEP));
    LogIndex index(path, dir.path().string());
    index.Cancel();
    ASSERT_TRUE(Finishes(index));
    EXPECT_TRUE(index.Now().cancelled);
    EXPECT_LT(index.Now().rows, 400 * STEP);
    EXPECT_EQ(index.Frames(0, 3).size(), std::min<uint64_t>(3, index.Now().rows));
}

}  // namespace
}  // namespace tovrin
