// SPDX-License-Identifier: GPL-3.0-or-later
// Every format Tovrin writes, read back through the registry, and written on into
// every other: the frames stay what the formats between can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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

// Starts from the fixture's logged cases and adds two edge frames: a sent standard data frame at
// 0x3FF whose length is 13 with eight data bytes, and a received extended remote frame with length
// 15 and no data.
std::vector<FrameEvent> Frames() {
    std::vector<FrameEvent> frames = LoggedFramesOf(LogCases());
    frames.push_back(Logged(T0 + 2'000'001, 0x3FF, Standard, Data, 13, {1, 2, 3, 4, 5, 6, 7, 8}, true));
    frames.push_back(Logged(T0 + 2'000'002, 0x1ABCDEF, Extended, Remote, 15, {}, false));
    // Channels cycle 0, 1, 2, 0, ..., so every format meets frames both with and without a
    // channel.
    for (size_t i = 0; i < frames.size(); ++i) frames[i].channel = static_cast<uint8_t>(i % 3);  // 0: none named
    return frames;
}

// What a format gives back of a frame.
FrameEvent Through(const LogWriteFormat& format, FrameEvent logged) {
    if (!format.holds.direction) logged.sent = false;
    // A format without microseconds keeps only whole hundreds of microseconds, cut down: 1'234'567
    // comes back as 1'234'500.
    if (!format.holds.micros) logged.epochMicros -= logged.epochMicros % 100;
    // A format that holds channels gives channel 0 back as 1 and keeps the others, so 0, 1, 2
    // become 1, 1, 2; any other format gives back 0 for every frame.
    logged.channel = format.holds.channel ? std::max<uint8_t>(logged.channel, 1) : 0;
    return logged;
}

std::vector<FrameEvent> Through(const LogWriteFormat& format, std::vector<FrameEvent> frames) {
    // Each frame is replaced by what the format keeps of it; the vector is taken by value, so the
    // caller's frames stay as they were.
    for (FrameEvent& logged : frames) logged = Through(format, logged);
    return frames;
}

// Each test writes its files into a temporary directory held by the fixture.
class RoundTrips : public UtcTest {
protected:
    // Writes the frames in the format to the file, and reads the file as a reader of any format does.
    BusLog WriteAndRead(const LogWriteFormat& format, const std::string& name, const std::vector<FrameEvent>& frames) {
        const std::string path = dir.File(name);
        FileOutput out(path);
        // The format makes its writer on the open output; every frame goes through Write, then
        // Finish, and only after that is the file closed.
        const std::unique_ptr<LogWriter> writer = format.writer(out);
        for (const FrameEvent& logged : frames) writer->Write(logged);
        writer->Finish();
        // Close answers with an error text, empty when the file was written.
        EXPECT_EQ(out.Close(), "");
        // The reader is given only the path, so it must find the format on its own.
        return ReadBusLog(path);
    }

    TempDir dir;
};

TEST_F(RoundTrips, ThroughEveryPairOfFormatsKeepEveryFrame) {
    const std::vector<FrameEvent> frames = Frames();
    // The first file is written once per format, and what was read from it feeds every second
    // format, the same one included.
    for (const LogWriteFormat& first : LogWriteFormats()) {
        const BusLog once = WriteAndRead(first, "first" + std::string(first.extension), frames);
        for (const LogWriteFormat& second : LogWriteFormats()) {
            SCOPED_TRACE(std::string(first.name) + " then " + std::string(second.name));
            const BusLog twice = WriteAndRead(second, "second" + std::string(second.extension), once.frames);
            // The expectation applies the first format's losses and then the second's, so a
            // direction or microseconds lost in the first stay lost after the second.
            const std::vector<FrameEvent> expected = Through(second, Through(first, frames));
            EXPECT_EQ(twice.problems, std::vector<std::string>{});
            EXPECT_EQ(twice.error, "");
            EXPECT_EQ(twice.frames, expected);
            // Channels are compared on their own as well, only where the second format can hold
            // them.
            if (second.holds.channel) {
                EXPECT_EQ(Channels(twice.frames), Channels(expected));
            }
        }
    }
}

TEST_F(RoundTrips, TextFormatsGoThroughGzipWhenTheNameAsksForIt) {
    const std::vector<FrameEvent> frames = Frames();
    for (const LogWriteFormat& format : LogWriteFormats()) {
        if (!format.text) continue;  // rewritten in place at the end: never compressed
        SCOPED_TRACE(format.name);
        // Each text format's file carries the format's extension followed by .gz, and the check
        // below expects the gzip magic bytes 1F 8B at its start.
        const std::string name = "bus" + std::string(format.extension) + ".gz";
        const BusLog log = WriteAndRead(format, name, frames);
        EXPECT_EQ(log.error, "");
        EXPECT_EQ(log.frames, Through(format, frames));
        EXPECT_EQ(ReadFileBytes(dir.File(name)).substr(0, 2), "\x1F\x8B") << "a gzip file";
    }
}

TEST_F(RoundTrips, TheContentTellsTheFormatWhateverTheName) {
    const std::vector<FrameEvent> frames = Frames();
    for (const LogWriteFormat& format : LogWriteFormats()) {
        SCOPED_TRACE(format.name);
        // Every format writes to the same .txt name, replacing the last file, so the reader must
        // not go by the extension.
        const BusLog log = WriteAndRead(format, "misnamed.txt", frames);
        EXPECT_EQ(log.error, "");
        EXPECT_EQ(log.frames, Through(format, frames));
    }
}

}  // namespace
}  // namespace tovrin
