// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "signals/dbc_watch.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

// EngSpeed is the unsigned little-endian value of bytes 0 and 1 times 0.25, so raw 1200 reads 300
// rpm. Coolant is byte 2, signed.
constexpr const char* kEngineDbc = R"(VERSION ""
BO_ 256 Engine: 8 ECU
 SG_ EngSpeed : 0|16@1+ (0.25,0) [0|16000] "rpm" Vector__XXX
 SG_ Coolant : 16|8@1- (1,0) [-40|120] "degC" Vector__XXX
)";

// Builds a frame with identifier 0x100 (256, the Engine message) and all 8 bytes carried. The
// speed goes in low byte first, and only bytes 0 and 1 are set here.
FrameEvent EngineFrame(uint16_t speedRaw, int64_t micros) {
    FrameEvent event;
    event.epochMicros = micros;
    event.frame.id = 0x100;
    event.frame.length = event.frame.carried = 8;
    event.frame.data[0] = static_cast<uint8_t>(speedRaw);
    event.frame.data[1] = static_cast<uint8_t>(speedRaw >> 8);
    return event;
}

// Each test gets its own temporary directory and a fresh DbcWatch.
class DbcWatchTest : public ::testing::Test {
protected:
    // Writes the text to a file in the directory and returns its path. Binary mode keeps line ends
    // exactly as written, and the same call can rewrite an existing file.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    test::TempDir dir;
    DbcWatch watch;
};

TEST_F(DbcWatchTest, CountsEveryFrameAndDrawsOnlyTheChosenSignalsFromTheirFirstFrame) {
    const DbcWatch::Loaded loaded = watch.LoadFiles({Write("engine.dbc", kEngineDbc)});
    ASSERT_TRUE(loaded.replaced);
    // The first frame creates rows for both Engine signals. Plot returns the plotted index 0, and
    // asking again for the same row returns the same index without adding a second entry.
    watch.Take(EngineFrame(400, 5'000'000));
    ASSERT_EQ(watch.Watch().Rows().size(), 2u);
    EXPECT_EQ(watch.Plot(watch.Watch().Rows()[0]), 0);
    EXPECT_EQ(watch.Plot(watch.Watch().Rows()[0]), 0);  // once only
    watch.Take(EngineFrame(800, 7'000'000));
    watch.Take(EngineFrame(1200, 7'500'000));

    // The count covers all three frames, including the one taken before Plot.
    EXPECT_EQ(watch.Watch().Rows()[0].count, 3u);
    EXPECT_EQ(ValueText(watch.Watch().Rows()[0].value), "300");
    ASSERT_EQ(watch.Plotted().size(), 1u);
    EXPECT_EQ(watch.Plotted()[0].name, "Engine.EngSpeed");
    EXPECT_EQ(watch.Plotted()[0].unit, "rpm");
    // Only the two frames after Plot are drawn. The first of them, at 7 s, is time 0, so the one
    // at 7.5 s is at 0.5, and its raw 1200 gives 300.
    const auto points = watch.Plotted()[0].history->Recent();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].time, 0.0);
    EXPECT_DOUBLE_EQ(points[1].time, 0.5);
    EXPECT_DOUBLE_EQ(points[1].value, 300.0);

    // A clear starts counts and points anew; the chosen signal stays chosen, its time 0 moves.
    watch.Clear();
    EXPECT_TRUE(watch.Watch().Rows().empty());
    // After the clear, the frame at 9 s becomes the new time 0 and the row count starts again from
    // 1.
    watch.Take(EngineFrame(4, 9'000'000));
    EXPECT_EQ(watch.Watch().Rows()[0].count, 1u);
    ASSERT_EQ(watch.Plotted()[0].history->Recent().size(), 1u);
    EXPECT_DOUBLE_EQ(watch.Plotted()[0].history->Recent()[0].time, 0.0);
}

TEST_F(DbcWatchTest, FilesWithoutMessagesAreLeftOutAndGoneOnesKept) {
    const std::string engine = Write("engine.dbc", kEngineDbc);
    const std::string empty = Write("empty.dbc", "VERSION \"\"\n");
    const std::string gone = dir.File("gone.dbc");

    // gone is reported missing yet kept in Files. empty has no messages, so it is refused and left
    // out of Files.
    DbcWatch::Loaded loaded = watch.LoadFiles({engine, empty, gone});
    EXPECT_TRUE(loaded.replaced);
    EXPECT_EQ(loaded.missing, std::vector<std::string>{gone});
    ASSERT_EQ(loaded.refused.size(), 1u);
    EXPECT_EQ(loaded.refused[0].file, empty);
    EXPECT_EQ(watch.Files(), (std::vector<std::string>{engine, gone}));
    EXPECT_EQ(watch.Missing(), std::vector<std::string>{gone});
    // SummaryOf gives some text for a frame of a loaded message.
    EXPECT_FALSE(watch.SummaryOf(EngineFrame(400, 0).frame).empty());

    // Only files without messages: the files in use stay, and so do their signals.
    watch.Take(EngineFrame(400, 1));
    // The frame taken just before gives rows that the next lines check are kept.
    loaded = watch.LoadFiles({empty});
    EXPECT_FALSE(loaded.replaced);
    EXPECT_EQ(watch.Files(), (std::vector<std::string>{engine, gone}));
    EXPECT_EQ(watch.Watch().Rows().size(), 2u);

    // New files: nothing of the old ones is kept.
    watch.Plot(watch.Watch().Rows()[0]);
    ASSERT_TRUE(watch.LoadFiles({engine}).replaced);
    EXPECT_TRUE(watch.Watch().Rows().empty());
    EXPECT_TRUE(watch.Plotted().empty());
}

// With no files loaded, frames add no rows and SummaryOf gives an empty text.
TEST_F(DbcWatchTest, WithoutFilesFramesAreIgnored) {
    watch.Take(EngineFrame(400, 1));
    EXPECT_TRUE(watch.Watch().Rows().empty());
    EXPECT_EQ(watch.SummaryOf(EngineFrame(400, 1).frame), "");
}

// Gearbox is identifier 512 (0x200), one byte long, with Gear in its low 4 bits.
constexpr const char* kGearboxDbc = R"(VERSION ""
BO_ 512 Gearbox: 1 TCU
 SG_ Gear : 0|4@1+ (1,0) [0|15] "" Vector__XXX
)";

// Lists each row as Message.Signal=count, in row order.
std::vector<std::string> RowNames(const DbcWatch& watch) {
    std::vector<std::string> names;
    for (const WatchedSignal& row : watch.Watch().Rows())
        names.push_back(row.message->name + "." + row.value.signal->name + "=" + std::to_string(row.count));
    return names;
}

// Every signal of the files can be listed, and plotted, before any frame: the plot's
// time then starts at the first frame. A clear or new files list them again.
TEST_F(DbcWatchTest, ListsEverySignalOfTheFilesBeforeAnyFrameAndPlotsOneAtOnce) {
    // Listing is switched on before loading, so the load itself creates a zero-count row for every
    // signal of both files, in file order.
    watch.ListAllSignals(true);
    watch.LoadFiles({Write("engine.dbc", kEngineDbc), Write("gearbox.dbc", kGearboxDbc)});
    EXPECT_EQ(RowNames(watch), (std::vector<std::string>{"Engine.EngSpeed=0", "Engine.Coolant=0", "Gearbox.Gear=0"}));
    // A signal plotted before any frame has no points until one arrives. Its time 0 is then that
    // first frame, at 9 s.
    ASSERT_EQ(watch.Plot(watch.Watch().Rows()[0]), 0);
    EXPECT_TRUE(watch.Plotted()[0].history->Recent().empty());

    // The second frame is at 0.25 s on the plot, with 800 × 0.25 = 200. Gear keeps count 0 because
    // no 0x200 frame comes.
    watch.Take(EngineFrame(400, 9'000'000));
    watch.Take(EngineFrame(800, 9'250'000));
    const auto points = watch.Plotted()[0].history->Recent();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].time, 0.0);
    EXPECT_DOUBLE_EQ(points[1].value, 200.0);
    EXPECT_EQ(RowNames(watch), (std::vector<std::string>{"Engine.EngSpeed=2", "Engine.Coolant=2", "Gearbox.Gear=0"}));

    // With listing on, Clear lists every signal again at count 0. With listing off, Clear leaves
    // no rows.
    watch.Clear();
    EXPECT_EQ(RowNames(watch), (std::vector<std::string>{"Engine.EngSpeed=0", "Engine.Coolant=0", "Gearbox.Gear=0"}));
    watch.ListAllSignals(false);
    watch.Clear();
    EXPECT_TRUE(RowNames(watch).empty());
}

// Closing a file stops its messages being decoded and keeps the others; closing the
// rest leaves no file and nothing decoded.
TEST_F(DbcWatchTest, ClosesOneFileOrAll) {
    const std::string engine = Write("engine.dbc", kEngineDbc), gearbox = Write("gearbox.dbc", kGearboxDbc);
    const std::string gone = dir.File("gone.dbc");
    // The missing file in the middle is still kept in Files, which makes three.
    watch.LoadFiles({engine, gone, gearbox});
    ASSERT_EQ(watch.Files().size(), 3u);

    // After engine is closed, the Engine frame decodes nothing, so only the Gearbox row appears.
    EXPECT_TRUE(watch.CloseFiles({engine}).replaced);
    EXPECT_EQ(watch.Files(), (std::vector<std::string>{gone, gearbox}));
    EXPECT_EQ(watch.Missing(), std::vector<std::string>{gone});
    watch.Take(EngineFrame(400, 1'000'000));
    // A one-byte frame with identifier 0x200 and Gear 3.
    FrameEvent gear;
    gear.frame.id = 0x200;
    gear.frame.length = gear.frame.carried = 1;
    gear.frame.data[0] = 3;
    watch.Take(gear);
    EXPECT_EQ(RowNames(watch), std::vector<std::string>{"Gearbox.Gear=1"});

    // A file that lost its messages meanwhile is closed with the one asked for.
    Write("gearbox.dbc", "VERSION \"\"\n");
    // Closing gone rereads gearbox, which now has no messages, so it is refused and closed too.
    // Dbc stays non-null but empty, and the gear frame decodes nothing.
    const DbcWatch::Loaded closed = watch.CloseFiles({gone});
    EXPECT_TRUE(closed.replaced);
    ASSERT_EQ(closed.refused.size(), 1u);
    EXPECT_TRUE(watch.Files().empty());
    ASSERT_NE(watch.Dbc(), nullptr);
    EXPECT_TRUE(watch.Dbc()->Empty());
    watch.Take(gear);
    EXPECT_TRUE(RowNames(watch).empty());
}

}  // namespace
}  // namespace tovrin
