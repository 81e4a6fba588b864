// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/frame_composer.h"

#include <gtest/gtest.h>

#include "link/packet.h"

namespace tovrin {
namespace {

// Takes the same path as a send: compose, convert to a CAN frame, then build the data packet
// bytes.
Bytes PacketOf(FrameFormat format, FrameType type, const char* id, const char* data) {
    return BuildDataPacket(ToCanFrame(ComposeFrame(format, type, *ParseFrameId(id), *ParseFrameData(data), data)));
}

TEST(ComposedFrame, BuildsTheDataPacket) {
    using F = FrameFormat;
    using T = FrameType;
    // Byte 1 is 0xC0 plus 0x20 for extended, 0x10 for remote and the data length, so 0xD2 is a
    // standard remote frame with 2 bytes. The identifier follows low byte first, two bytes for
    // standard and four for extended, then the data and 0x55.
    struct Case {
        F format;
        T type;
        const char* id;
        const char* data;
        Bytes packet;
    } cases[] = {
        {F::Standard, T::Data, "123", "11 22", {0xAA, 0xC2, 0x23, 0x01, 0x11, 0x22, 0x55}},
        {F::Extended, T::Remote, "18FF0001", "", {0xAA, 0xF0, 0x01, 0x00, 0xFF, 0x18, 0x55}},
        {F::Standard, T::Remote, "123", "AA BB", {0xAA, 0xD2, 0x23, 0x01, 0xAA, 0xBB, 0x55}},
        {F::Standard, T::Data, "1", "", {0xAA, 0xC0, 0x01, 0x00, 0x55}},
        {F::Extended, T::Data, "1", "", {0xAA, 0xE0, 0x01, 0x00, 0x00, 0x00, 0x55}},
        {F::Standard, T::Data, "12345678", "", {0xAA, 0xC0, 0x78, 0x56, 0x55}},
        {F::Standard, T::Data, "123", "0102", {0xAA, 0xC1, 0x23, 0x01, 0x01, 0x55}},
        {F::Standard, T::Data, "0", "GG", {0xAA, 0xC1, 0x00, 0x00, 0x00, 0x55}},
        {F::Extended, T::Data, "0", "00 01 02 03 04 05 06 07", {0xAA, 0xE8, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0x55}},
    };
    // Standard 12345678 keeps only its two low bytes, 78 56; "0102" gives one byte 0x01, and "GG"
    // one byte 0x00.
    for (const auto& c : cases)
        EXPECT_EQ(PacketOf(c.format, c.type, c.id, c.data), c.packet) << c.id << " / " << c.data;
}

// The identifier text comes back padded to eight hex digits, and the length text counts the parsed
// bytes, so "0102" records length 1 and empty data records length 0.
TEST(ComposedFrame, KeepsTheTextsToRecord) {
    const auto frame =
        ComposeFrame(FrameFormat::Standard, FrameType::Data, *ParseFrameId("7"), *ParseFrameData("0102"), "0102");
    EXPECT_EQ(frame.id.text, "00000007");
    EXPECT_EQ(frame.dataText, "0102");
    EXPECT_EQ(frame.lengthText, "1");
    EXPECT_EQ(
        ComposeFrame(FrameFormat::Standard, FrameType::Data, *ParseFrameId("7"), *ParseFrameData(""), "").lengthText,
        "0");
}

}  // namespace
}  // namespace tovrin
