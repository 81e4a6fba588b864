// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frame_bits.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/can_frames.h"
#include "support/hex.h"

namespace tovrin {
namespace {

// The frame written out bit by bit as the standard lays it down, with the CRC and the
// stuff bits worked out one bit at a time: a second computation to hold the table-driven
// one against.
struct SlowMeasure {
    // This is the CAN CRC-15 of the frame's bits before the CRC field.
    uint16_t crc = 0;
    // These are the stuff bits inserted from start of frame through the CRC.
    int stuffBits = 0;
    // These are all the bits on the wire, including stuffing and the fixed trailing fields.
    int totalBits = 0;
};

// Appends the low width bits of value, most significant first, in the order they go on the wire.
void Append(std::vector<int>& bits, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bits.push_back(static_cast<int>((value >> i) & 1));
}

SlowMeasure MeasureBitByBit(const CanFrame& frame) {
    std::vector<int> bits{0};  // start of frame
    const int remote = frame.remote() ? 1 : 0;
    // An extended frame sends 11 base identifier bits, recessive SRR and IDE, the 18-bit
    // extension, then RTR and two dominant reserved bits. A standard frame sends 11 identifier
    // bits, RTR, then dominant IDE and r0.
    if (frame.extended()) {
        Append(bits, frame.id >> 18, 11);
        Append(bits, 0b11, 2);  // SRR, IDE
        Append(bits, frame.id & 0x3FFFF, 18);
        Append(bits, remote, 1);
        Append(bits, 0b00, 2);  // r1, r0
    } else {
        Append(bits, frame.id, 11);
        Append(bits, remote, 1);
        Append(bits, 0b00, 2);  // IDE, r0
    }
    // The DLC field keeps all 4 bits even above 8, but at most 8 bytes are sent, and none for a
    // remote frame. Bytes beyond those the frame carried go out as zeros.
    Append(bits, frame.length & 0x0F, 4);
    const int dataBytes = frame.remote() ? 0 : std::min<int>(frame.length, 8);
    for (int i = 0; i < dataBytes; ++i) Append(bits, i < frame.carried ? frame.data[i] : 0, 8);

    SlowMeasure measure;
    // This is the CRC-15 shift register. Each bit XORed with the register's top bit decides
    // whether 0x4599 is XORed in after the shift.
    for (const int bit : bits) {
        const bool invert = bit ^ ((measure.crc >> 14) & 1);
        measure.crc = (measure.crc << 1) & 0x7FFF;
        if (invert) measure.crc ^= 0x4599;
    }
    Append(bits, measure.crc, 15);

    // After five equal bits, one bit of the opposite value is inserted. That bit counts as the
    // first of a new run, so it can be part of the next five.
    int runValue = -1, runLength = 0;
    for (const int bit : bits) {
        if (bit == runValue) {
            ++runLength;
        } else {
            runValue = bit;
            runLength = 1;
        }
        if (runLength == 5) {
            ++measure.stuffBits;
            runValue = !bit;  // the stuff bit begins the next run
            runLength = 1;
        }
    }
    // After the stuffed span come the CRC delimiter, ACK slot and ACK delimiter (3 bits), end of
    // frame (7) and intermission (3), none of them stuffed. For sff_123_counting: 19 header + 64
    // data + 15 CRC = 98 bits, plus 13 is 111, plus 1 stuff bit is 112.
    measure.totalBits = static_cast<int>(bits.size()) + measure.stuffBits + 3 + 7 + 3;
    return measure;
}

CanFrame Frame(uint32_t id, bool extended, const char* data, bool remote = false, uint8_t remoteLength = 0) {
    CanFrame frame = test::MakeFrame(id, extended ? FrameFormat::Extended : FrameFormat::Standard,
                                     remote ? FrameType::Remote : FrameType::Data, test::Hex(data));
    // A remote frame's length is its DLC even though it carries no bytes.
    if (remote) frame.length = remoteLength;
    return frame;
}

TEST(MeasureOnWire, MatchesTheReferenceTableAndTheBitByBitWalk) {
    struct Case {
        const char* name;
        CanFrame frame;
        uint16_t crc;
        int stuffBits;
        int totalBits;
    } cases[] = {
        {"sff_000_empty", Frame(0x000, false, ""), 0x0000, 6, 53},
        {"sff_7ff_empty", Frame(0x7FF, false, ""), 0x272F, 3, 50},
        {"sff_123_one_byte", Frame(0x123, false, "01"), 0x25FE, 3, 58},
        {"sff_123_two_bytes", Frame(0x123, false, "01 02"), 0x69FE, 4, 67},
        {"sff_123_counting", Frame(0x123, false, "11 22 33 44 55 66 77 88"), 0x4237, 1, 112},
        {"sff_100_zeros", Frame(0x100, false, "00x8"), 0x34A8, 15, 126},
        {"sff_100_ones", Frame(0x100, false, "FFx8"), 0x5262, 15, 126},
        {"sff_555_alternating", Frame(0x555, false, "55x8"), 0x1B04, 1, 112},
        {"sff_7df_request", Frame(0x7DF, false, "02 01 0C 00 00 00 00 00"), 0x5649, 12, 123},
        {"sff_7e8_answer", Frame(0x7E8, false, "04 41 0C 1A F8 AA AA AA"), 0x0AB9, 6, 117},
        {"sff_7e0_padded_cc", Frame(0x7E0, false, "02 3E 00 CC CC CC CC CC"), 0x70DB, 6, 117},
        {"sff_7e0_padded_00", Frame(0x7E0, false, "02 3E 00 00 00 00 00 00"), 0x4867, 14, 125},
        {"eff_18daf110", Frame(0x18DAF110, true, "02 10 03 CC CC CC CC CC"), 0x108F, 5, 136},
        {"eff_0cf00400", Frame(0x0CF00400, true, "F0 7D 7D 80 3E FF FF FF"), 0x6A77, 13, 144},
        {"eff_1fffffff_ones", Frame(0x1FFFFFFF, true, "FFx8"), 0x1B69, 18, 149},
        {"eff_00000000_zeros", Frame(0x00000000, true, "00x8"), 0x3DAF, 19, 150},
        {"sff_remote_dlc8", Frame(0x7DF, false, "", true, 8), 0x168A, 3, 50},
        {"sff_remote_dlc0", Frame(0x123, false, "", true, 0), 0x1B9D, 1, 48},
        {"eff_remote_dlc0", Frame(0x18DB33F1, true, "", true, 0), 0x4E63, 2, 69},
    };
    for (const Case& c : cases) {
        const WireLength wire = MeasureOnWire(c.frame);
        EXPECT_EQ(wire.crc, c.crc) << c.name;
        EXPECT_EQ(wire.stuffBits, c.stuffBits) << c.name;
        EXPECT_EQ(wire.totalBits, c.totalBits) << c.name;
        const SlowMeasure slow = MeasureBitByBit(c.frame);
        EXPECT_EQ(slow.crc, c.crc) << c.name;
        EXPECT_EQ(slow.totalBits, c.totalBits) << c.name;
    }
}

TEST(MeasureOnWire, AgreesWithTheBitByBitWalkOnRandomFrames) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        // One draw sets the format (bit 0) and type (bit 1). The identifier comes from bit 8 on,
        // masked to the format's width. The DLC comes from bit 40 on, so lengths 9 to 15 are tried
        // too.
        const uint64_t draw = random();
        CanFrame frame;
        frame.format = draw & 1 ? FrameFormat::Extended : FrameFormat::Standard;
        frame.type = draw & 2 ? FrameType::Remote : FrameType::Data;
        frame.id = static_cast<uint32_t>(draw >> 8) & IdentifierMax(frame.format);
        // Runs of equal bytes and bits are where stuffing happens: draw them often.
        const uint64_t bytes = draw & 4 ? random() & random() : random() | random();
        frame.length = static_cast<uint8_t>((draw >> 40) % 16);
        // Only data frames carry bytes, at most 8 whatever the DLC.
        frame.carried = frame.remote() ? 0 : std::min<uint8_t>(frame.length, 8);
        for (int b = 0; b < frame.carried; ++b) frame.data[b] = static_cast<uint8_t>(bytes >> (8 * b));
        const WireLength wire = MeasureOnWire(frame);
        const SlowMeasure slow = MeasureBitByBit(frame);
        ASSERT_EQ(wire.crc, slow.crc) << "draw " << i;
        ASSERT_EQ(wire.stuffBits, slow.stuffBits) << "draw " << i;
        ASSERT_EQ(wire.totalBits, slow.totalBits) << "draw " << i;
    }
}

TEST(MeasureOnWire, StaysWithinTheBoundsOfNoStuffingAndWorstCase) {
    for (const bool extended : {false, true}) {
        for (int length = 0; length <= 8; ++length) {
            for (const uint8_t fill : {0x00, 0xFF, 0x0F, 0xAA}) {
                CanFrame frame = Frame(extended ? 0x1F0F0F0F : 0x70F, extended, "");
                frame.length = frame.carried = static_cast<uint8_t>(length);
                frame.data.fill(fill);
                // Plain is the unstuffed size: 19 header bits standard or 39 extended, plus 15
                // CRC, 13 trailing and 8 per byte. Worst adds a stuff bit every four bits after
                // the first of the stuffed span (34 + 8n or 54 + 8n bits), which is 8 + 2n or 13 +
                // 2n more.
                const int plain = (extended ? 67 : 47) + 8 * length;
                const int worst = (extended ? 80 : 55) + 10 * length;
                const int bits = MeasureOnWire(frame).totalBits;
                EXPECT_GE(bits, plain);
                EXPECT_LE(bits, worst);
            }
        }
    }
}

}  // namespace
}  // namespace tovrin
