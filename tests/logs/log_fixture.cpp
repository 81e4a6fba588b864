// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tovrin::test {

// Builds one expected frame event; the channel keeps its default, and OnChannel sets it when a
// case needs another channel.
FrameEvent Logged(int64_t micros, uint32_t id, FrameFormat format, FrameType type, uint8_t length,
                  std::vector<uint8_t> data, bool sent) {
    // The empty braces value-initialise the frame, so data bytes past those given stay zero.
    FrameEvent logged{micros, {}, sent};
    logged.frame.id = id;
    logged.frame.format = format;
    logged.frame.type = type;
    logged.frame.length = length;
    // carried counts the bytes given and is set apart from length. A remote frame with length 4
    // and no bytes has carried 0, and a length code of 13 with eight bytes has carried 8.
    logged.frame.carried = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), logged.frame.data.begin());
    return logged;
}

// Takes the event by value and returns the changed copy, so it can wrap a Logged(...) call inside
// an expected frame list.
FrameEvent OnChannel(uint8_t channel, FrameEvent logged) {
    logged.channel = channel;
    return logged;
}

// ExpectRead compares these lists next to the frames, so a channel read wrongly still fails the
// test.
std::vector<int> Channels(const std::vector<FrameEvent>& frames) {
    std::vector<int> channels;
    for (const FrameEvent& logged : frames) channels.push_back(logged.channel);
    return channels;
}

// Reads the bytes from memory under the given name, which becomes the prefix of each problem
// message. Each check is an EXPECT, so one run reports every field that differs.
void ExpectRead(LogFormat format, const std::string& name, const std::string& bytes, const ExpectedRead& expected) {
    std::istringstream in(bytes);
    const BusLog log = ReadBusLog(in, format, name);
    EXPECT_EQ(log.problems, expected.problems);
    EXPECT_EQ(log.skipped.Note(), expected.skipped);
    EXPECT_EQ(log.frames, expected.frames);
    EXPECT_EQ(Channels(log.frames), Channels(expected.frames));
}

// Each case ties one frame to its line in each written format. The candump time is the epoch in
// seconds, so T0 + 1234 gives .045123 + .001234 = .046357. The ASC time counts from T0 cut to the
// millisecond, so it is the offset plus T0's last 123 µs: T0 + 1'500'000 becomes 1.500123. The CSV
// time stamp is the whole microsecond count.
const std::vector<LogCase>& LogCases() {
    using enum FrameFormat;
    using enum FrameType;
    // Built once on first call; callers keep the returned reference, and it stays valid.
    static const std::vector<LogCase> cases = {
        {Logged(T0, 0x123, Standard, Data, 2, {0x11, 0x22}, false), "(1796997807.045123) tovrin0 123#1122",
         "(1796997807.045123) tovrin0 123#1122 R", "   0.000123 1  123             Rx   d 2 11 22",
         "1796997807045123,00000123,false,Rx,0,2,11,22,,,,,,,false"},
        {Logged(T0 + 1234, 0x18FF0001, Extended, Remote, 0, {}, true), "(1796997807.046357) tovrin0 18FF0001#R",
         "(1796997807.046357) tovrin0 18FF0001#R T", "   0.001357 1  18FF0001x       Tx   r 0",
         "1796997807046357,18FF0001,true,Tx,0,0,,,,,,,,,true"},
        {Logged(T0 + 2000, 0x7FF, Standard, Data, 0, {}, false), "(1796997807.047123) tovrin0 7FF#",
         "(1796997807.047123) tovrin0 7FF# R", "   0.002123 1  7FF             Rx   d 0",
         "1796997807047123,000007FF,false,Rx,0,0,,,,,,,,,false"},
        {Logged(T0 + 1'500'000, 0xABC, Extended, Data, 8, {1, 2, 3, 4, 5, 6, 7, 8}, true),
         "(1796997808.545123) tovrin0 00000ABC#0102030405060708",
         "(1796997808.545123) tovrin0 00000ABC#0102030405060708 T",
         "   1.500123 1  ABCx            Tx   d 8 01 02 03 04 05 06 07 08",
         "1796997808545123,00000ABC,true,Tx,0,8,01,02,03,04,05,06,07,08,false"},
        // The remote frame whose length the CSV log used to lose.
        {Logged(T0 + 1'600'001, 0x7FF, Extended, Remote, 4, {}, false), "(1796997808.645124) tovrin0 000007FF#R4",
         "(1796997808.645124) tovrin0 000007FF#R4 R", "   1.600124 1  7FFx            Rx   r 4",
         "1796997808645124,000007FF,true,Rx,0,4,,,,,,,,,true"},
        {Logged(T0 + 61'000'000, 0x000, Standard, Data, 1, {0xFF}, true), "(1796997868.045123) tovrin0 000#FF",
         "(1796997868.045123) tovrin0 000#FF T", "  61.000123 1  0               Tx   d 1 FF",
         "1796997868045123,00000000,false,Tx,0,1,FF,,,,,,,,false"},
    };
    return cases;
}

// Keeps the order of the cases, so the written lines line up with LogCases one by one.
std::vector<FrameEvent> LoggedFramesOf(const std::vector<LogCase>& cases) {
    std::vector<FrameEvent> frames;
    for (const LogCase& c : cases) frames.push_back(c.logged);
    return frames;
}

// Gives the opening text, then each frame's lines in order, then the closing text. With no frames,
// only the opening and closing remain.
std::string Written(LogText& text, const std::vector<FrameEvent>& frames) {
    std::string written = text.Opening();
    for (const FrameEvent& frame : frames) written += text.FrameLines(frame);
    return written + text.Closing();
}

// getline drops each '\n', so a final line end adds no empty line, and a last line without one is
// still kept. A '\r' before the '\n' stays on the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines AscLog writes before the first frame of the cases, in order; the date in them is the
// date the ASC times of LogCases count from.
const std::vector<std::string>& AscHeaderLines() {
    static const std::vector<std::string> lines = {"date Fri Dec 11 14:03:27.045 2026", "base hex  timestamps absolute",
                                                   "internal events logged", "// version 9.0.0",
                                                   "Begin Triggerblock Fri Dec 11 14:03:27.045 2026"};
    return lines;
}

}  // namespace tovrin::test
