// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame_event.h"
#include "logs/bus_log.h"
#include "logs/log_text.h"
#include "support/logged_frame_print.h"
#include "support/utc_test.h"

namespace tovrin::test {

// Fri Dec 11 14:03:27.045123 2026 in UTC.
constexpr int64_t T0 = 1796997807045123;

FrameEvent Logged(int64_t micros, uint32_t id, FrameFormat format, FrameType type, uint8_t length,
                  std::vector<uint8_t> data, bool sent);

// The frame on a channel, as multi-channel logs give it.
FrameEvent OnChannel(uint8_t channel, FrameEvent logged);
// The channels of the frames, in order: frames compare equal whatever their channel.
std::vector<int> Channels(const std::vector<FrameEvent>& frames);

// What reading a file must give: its frames (with their channels), the problems it
// names and the note of what it skipped.
struct ExpectedRead {
    std::vector<FrameEvent> frames;
    std::vector<std::string> problems;
    std::string skipped;
};
void ExpectRead(LogFormat format, const std::string& name, const std::string& bytes, const ExpectedRead& expected);

// Frames of every kind a log holds, each with its line in every format.
struct LogCase {
    FrameEvent logged;
    std::string candump;           // the plain line
    std::string candumpDirection;  // the line with T or R
    std::string asc;               // its time counts from the date: T0 to the millisecond
    std::string csv;
};
const std::vector<LogCase>& LogCases();
std::vector<FrameEvent> LoggedFramesOf(const std::vector<LogCase>& cases);

// The whole text a log gets with these frames.
std::string Written(LogText& text, const std::vector<FrameEvent>& frames);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The first lines of the ASC log of the cases, before the first frame line.
const std::vector<std::string>& AscHeaderLines();

}  // namespace tovrin::test
