// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/frame_line.h"

namespace tovrin::cli {
namespace {

// Pairs one line that must be accepted with the identifier, format, type and length ParseFrameLine
// must give it; the data bytes themselves are not compared, only their count.
struct LineCase {
    std::string line;
    uint32_t id;
    FrameFormat format;
    FrameType type;
    uint8_t length;
};

TEST(FrameLine, TakesTheFrameSyntaxAndCandumpLogLines) {
    // Shows that surrounding blanks are trimmed, that "R3" makes a remote frame of length 3, and
    // that candump log lines may carry a trailing T or R direction word. "00000ABC" comes out
    // Extended although 0xABC fits eleven bits, so the eight-digit identifier decides the format.
    const std::vector<LineCase> cases = {
        {"123#1122", 0x123, FrameFormat::Standard, FrameType::Data, 2},
        {"  7FF#R3\t", 0x7FF, FrameFormat::Standard, FrameType::Remote, 3},
        {"(1700000000.123456) can0 18FF0001#0102030405060708", 0x18FF0001, FrameFormat::Extended, FrameType::Data, 8},
        {"(1.5) tovrin0 123#R T", 0x123, FrameFormat::Standard, FrameType::Remote, 0},
        {"(1.5)\tvcan1\t00000ABC#11 R", 0xABC, FrameFormat::Extended, FrameType::Data, 1},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<CanFrame> frame = ParseFrameLine(c.line);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->id, c.id);
        EXPECT_EQ(frame->format, c.format);
        EXPECT_EQ(frame->type, c.type);
        EXPECT_EQ(frame->length, c.length);
    }
    // Empty and blank-only lines give no frame rather than throwing, unlike every line refused
    // below.
    EXPECT_FALSE(ParseFrameLine(""));
    EXPECT_FALSE(ParseFrameLine(" \t "));
}

TEST(FrameLine, RefusesWhatIsNoFrameLine) {
    // Each line must throw UsageError. The list covers a bare identifier, two frames on one line,
    // an interface with no time, a time with no frame, an unknown or surplus word after the frame,
    // an unclosed parenthesis, a bracketed-length layout, and control characters. The last string
    // is built with its length so that the NUL stays in it.
    const std::vector<std::string> refused = {
        "123",
        "123#1122 456#11",
        "can0 123#11",
        "(1.5) can0",
        "(1.5) can0 123#11 X",
        "(1.5) can0 123#11 T extra",
        "(1.5 can0 123#11",
        "  can0  123   [2]  11 22",
        "123#11\x1b[2J",
        "123#11\r",
        std::string("123#11\0", 7),
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        EXPECT_THROW(ParseFrameLine(line), UsageError);
    }
}

}  // namespace
}  // namespace tovrin::cli
