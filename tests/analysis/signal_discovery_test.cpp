// SPDX-License-Identifier: GPL-3.0-or-later
// Signal discovery on small made-up messages: what each kind of field is found as, and
// what constant and random bytes are not found as.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/message_discovery.h"
#include "analysis/signal_discovery.h"
#include "support/can_frames.h"
#include "support/synthetic_bus.h"

namespace tovrin {
namespace {

using Motion = std::function<int64_t(size_t frame)>;
using Lines = std::vector<std::string>;

// Planted is a field together with the value it should hold in each frame, indexed from 0.
struct Planted {
    BitField field;
    Motion motion;
};

// FieldOfDbc returns an optional that these helpers dereference unchecked, so tests must pass
// fields that fit.
BitField Intel(uint32_t start, uint32_t length) { return *FieldOfDbc(start, length, ByteOrder::Intel); }
BitField Motorola(uint32_t start, uint32_t length) { return *FieldOfDbc(start, length, ByteOrder::Motorola); }

// The period is counted in frames. Sine(2100, 1900, 700), for instance, swings from 200 to 4000,
// which fits a 12-bit field (at most 4095).
Motion Sine(double middle, double reach, double period) {
    return [=](size_t i) {
        return static_cast<int64_t>(
            std::llround(middle + reach * std::sin(2 * std::numbers::pi * static_cast<double>(i) / period)));
    };
}
// The second modulo keeps downward counts in range: Count(-1, 256) at frame 1 gives ((-1 % 256) +
// 256) % 256 = 255.
Motion Count(int64_t step, int64_t modulus, int64_t start = 0) {
    return [=](size_t i) { return ((start + step * static_cast<int64_t>(i)) % modulus + modulus) % modulus; };
}
// Each value held for `hold` frames, in turn.
Motion Cycle(std::vector<int64_t> values, size_t hold) {
    // With hold 150, frames 300 to 449 take values[2], and the list repeats after its last entry.
    return [=](size_t i) { return values[i / hold % values.size()]; };
}
// Updated only every `every` frames, as a slower task fills the message.
Motion Every(size_t every, Motion motion) {
    // Rounding the frame index down repeats each value: Every(5, m) gives frames 0-4 m(0) and
    // frames 5-9 m(5).
    return [=](size_t i) { return motion(i / every * every); };
}

using Protection = std::function<void(uint8_t* bytes)>;

// Each frame builds a little-endian 64-bit word from every planted field, writes it out as length
// bytes, lets protect overwrite some of them, and reads the bytes back into the series. Negative
// motions reach PutField as their two's-complement bit pattern.
WordSeries Plant(size_t frames, uint8_t length, const std::vector<Planted>& planted, const Protection& protect = {}) {
    WordSeries series;
    series.length = length;
    for (size_t i = 0; i < frames; ++i) {
        uint64_t little = 0;
        for (const Planted& p : planted) test::PutField(little, p.field, static_cast<uint64_t>(p.motion(i)));
        uint8_t bytes[8] = {};
        WriteLittleWord(little, bytes, length);
        // Protection runs after every field is in place, so a checksum covers the bytes as finally
        // sent.
        if (protect) protect(bytes);
        series.Add(FrameWords::Read(bytes, length).little);
    }
    return series;
}

// "S11_12@0+ value": start bit, length, order and sign as a DBC writes them, and kind.
Lines Summaries(const std::vector<FoundSignal>& found) {
    // Tests compare these lines as vectors, so the order in which signals are found matters as
    // much as which ones are found.
    Lines lines;
    for (const FoundSignal& signal : found)
        lines.push_back("S" + std::to_string(signal.field.DbcStartBit()) + "_" + std::to_string(signal.field.length) +
                        "@" + (signal.field.order == ByteOrder::Intel ? "1" : "0") + (signal.isSigned ? "-" : "+") +
                        " " + FoundKindName(signal.kind));
    return lines;
}

// A missing kind yields "(none)", so a test fails with readable text instead of dereferencing
// nothing.
std::string EvidenceOf(const std::vector<FoundSignal>& found, FoundKind kind) {
    for (const FoundSignal& signal : found)
        if (signal.kind == kind) return signal.evidence;
    return "(none)";
}

struct Case {
    const char* name;
    uint8_t length;
    std::vector<Planted> planted;
    Lines expected;
};

TEST(SignalDiscovery, FindsEachFieldWithItsBoundsOrderAndSign) {
    // Expected lines follow bit position, not planting order: in the second case the byte at bit 0
    // comes before the 16-bit field planted first. A whole byte reads the same in either order.
    // The first case therefore expects Intel(24, 8) as S31_8@0+, the Motorola start bit of that
    // same byte.
    const Case cases[] = {
        {"a 12-bit Motorola value across bytes beside a byte",
         8,
         {{Motorola(11, 12), Sine(2100, 1900, 700)}, {Intel(24, 8), Sine(140, 100, 1300)}},
         {"S11_12@0+ value", "S31_8@0+ value"}},
        {"a signed 16-bit Intel value crossing zero",
         8,
         {{Intel(16, 16), Sine(0, 3000, 900)}, {Intel(0, 8), Sine(120, 100, 2000)}},
         {"S0_8@1+ value", "S16_16@1- value"}},
        {"a signed 16-bit Motorola value crossing zero",
         8,
         {{Motorola(23, 16), Sine(-200, 9000, 1100)}},
         {"S23_16@0- value"}},
        {"a signed byte crossing zero in steps",
         8,
         {{Intel(40, 8), Cycle({-90, 37, -5, 12, -128, 100, 3, -64, 127}, 150)}},
         {"S40_8@1- value"}},
        {"an unsigned 16-bit value crossing its middle",
         8,
         {{Intel(8, 16), Sine(33000, 30000, 1500)}},
         {"S8_16@1+ value"}},
        {"adjacent values updated in the same frames",
         8,
         {{Intel(0, 8), Every(5, Sine(128, 120, 2500))},
          {Intel(8, 8), Every(5, Sine(90, 80, 1700))},
          {Intel(16, 12), Every(5, Sine(2048, 2000, 3100))},
          {Intel(28, 4), Every(5, Sine(8, 7, 1900))}},
         {"S0_8@1+ value", "S8_8@1+ value", "S16_12@1+ value", "S28_4@1+ value"}},
        {"a flag between an enumeration and a value",
         8,
         {{Intel(0, 3), Cycle({0, 1, 2, 5, 2}, 410)},
          {Intel(3, 1), Cycle({0, 1}, 730)},
          {Intel(8, 10), Sine(600, 400, 1800)}},
         {"S0_3@1+ enum", "S3_1@1+ flag", "S8_10@1+ value"}},
        {"a 4-bit counter in the low nibble",
         8,
         {{Intel(0, 4), Count(1, 16)}, {Intel(4, 12), Sine(2000, 1900, 800)}},
         {"S0_4@1+ counter", "S4_12@1+ value"}},
        {"a 4-bit counter in the high nibble of byte 6",
         8,
         {{Intel(52, 4), Count(1, 16, 7)}, {Intel(48, 4), Cycle({1, 6, 9, 14}, 300)}},
         {"S48_4@1+ enum", "S52_4@1+ counter"}},
        {"a 4-bit Motorola counter across bytes",
         8,
         {{Motorola(1, 4), Count(1, 16)}, {Motorola(23, 8), Sine(100, 90, 1000)}},
         {"S1_4@0+ counter", "S23_8@0+ value"}},
        {"a counter that skips its top value, a down counter and a counter stepping by 3",
         8,
         {{Intel(0, 4), Count(1, 15)}, {Intel(8, 8), Count(-1, 256)}, {Intel(20, 4), Count(3, 16)}},
         {"S0_4@1+ counter", "S8_8@1+ counter", "S20_4@1+ counter"}},
    };
    for (const Case& c : cases) {
        // 6000 frames cover several periods of even the slowest sine here, which has a 3100-frame
        // period before Every.
        const WordSeries series = Plant(6000, c.length, c.planted);
        EXPECT_EQ(Summaries(DiscoverSignals(series)), c.expected) << c.name;
    }
}

TEST(SignalDiscovery, CountersTellTheirStepAndModulus) {
    const struct {
        Motion motion;
        const char* evidence;
    } cases[] = {
        {Count(1, 16), "step 1 modulus 16"},
        {Count(1, 15), "step 1 modulus 15"},
        {Count(-1, 16), "step -1 modulus 16"},
        {Count(3, 16), "step 3 modulus 16"},
    };
    for (const auto& c : cases) {
        // Each counter sits alone in bits 8-11 of an 8-byte frame; every other bit stays zero.
        const WordSeries series = Plant(3000, 8, {{Intel(8, 4), c.motion}});
        EXPECT_EQ(EvidenceOf(DiscoverSignals(series), FoundKind::Counter), c.evidence);
    }
}

// The checksum byte first or last, each algorithm, with the start values and final xors
// in use; the evidence names the algorithm, the bytes and what to start from.
TEST(SignalDiscovery, FindsChecksumsWithTheirAlgorithmAndBytes) {
    struct Checksum {
        ChecksumAlgorithm algorithm;
        uint8_t init, finalXor;
        bool last;
        const char* evidence;
    };
    const Checksum cases[] = {
        {ChecksumAlgorithm::Xor, 0x00, 0, true, "xor bytes 0-6"},
        {ChecksumAlgorithm::Xor, 0xFF, 0, false, "xor bytes 1-7 init 0xFF"},
        {ChecksumAlgorithm::Sum, 0x00, 0, true, "sum bytes 0-6"},
        {ChecksumAlgorithm::Sum, 0x5A, 0, false, "sum bytes 1-7 init 0x5A"},
        {ChecksumAlgorithm::Crc8Poly1D, 0xFF, 0xFF, true, "crc8 0x1D bytes 0-6 init 0xFF xorout 0xFF"},
        {ChecksumAlgorithm::Crc8Poly1D, 0x00, 0x00, false, "crc8 0x1D bytes 1-7 init 0x00 xorout 0x00"},
        {ChecksumAlgorithm::Crc8Poly2F, 0xFF, 0xFF, false, "crc8 0x2F bytes 1-7 init 0xFF xorout 0xFF"},
        {ChecksumAlgorithm::Crc8Poly2F, 0x3C, 0x00, true, "crc8 0x2F bytes 0-6 init 0x3C"},
    };
    for (const Checksum& c : cases) {
        // byte is where the checksum goes, either last (7) or first (0); first is the start of the
        // seven bytes it covers.
        const int byte = c.last ? 7 : 0, first = c.last ? 0 : 1;
        const Protection protect = [&](uint8_t* bytes) {
            const std::span<const uint8_t> covered(bytes + first, 7);
            // Sum adds init after the plain sum, wrapping at 8 bits, and Xor xors init into the
            // plain xor. The two CRCs take init and the final xor as their own parameters.
            uint8_t value = c.algorithm == ChecksumAlgorithm::Sum
                                ? static_cast<uint8_t>(Checksum8(c.algorithm, covered) + c.init)
                            : c.algorithm == ChecksumAlgorithm::Xor ? Checksum8(c.algorithm, covered) ^ c.init
                                                                    : Crc8(c.algorithm, c.init, c.finalXor, covered);
            bytes[byte] = value;
        };
        // A counter and a value beside the checksum, as protected messages carry them.
        const WordSeries series = Plant(
            2000, 8, {{Intel(c.last ? 48 : 8, 4), Count(1, 16)}, {Intel(c.last ? 0 : 16, 16), Sine(30000, 25000, 500)}},
            protect);
        const std::vector<FoundSignal> found = DiscoverSignals(series);
        EXPECT_EQ(EvidenceOf(found, FoundKind::Checksum), c.evidence) << c.evidence;
        const auto checksum = std::find_if(found.begin(), found.end(),
                                           [](const FoundSignal& s) { return s.kind == FoundKind::Checksum; });
        ASSERT_NE(checksum, found.end()) << c.evidence;
        // The checksum field is exactly its one byte; for byte 7 the mask is 0xFF00000000000000.
        EXPECT_EQ(checksum->field.PositionMask(), uint64_t{0xFF} << (8 * byte)) << c.evidence;
        EXPECT_EQ(EvidenceOf(found, FoundKind::Counter), "step 1 modulus 16") << c.evidence;
    }
}

TEST(SignalDiscovery, ConstantBytesHoldNoSignal) {
    // A single 64-bit field with a fixed value makes every byte constant over all 1000 frames.
    const WordSeries series = Plant(1000, 8, {{Intel(0, 64), [](size_t) { return 0x1122334455667788; }}});
    EXPECT_TRUE(DiscoverSignals(series).empty());
    // Nor do the constant bits beside a value: it keeps its own bits only.
    const WordSeries beside =
        Plant(1000, 8, {{Intel(0, 64), [](size_t) { return 0x1122334455667788; }}, {Intel(20, 6), Sine(32, 31, 400)}});
    EXPECT_EQ(Summaries(DiscoverSignals(beside)), Lines{"S20_6@1+ value"});
}

// Random bytes are no counter, checksum, flag or enumeration, however long the log.
TEST(SignalDiscovery, RandomBytesAreOnlyValues) {
    for (const uint8_t length : {1, 4, 8}) {
        // Seeding with the length makes each run repeat exactly.
        std::mt19937_64 random(length);
        const WordSeries series = Plant(20000, length, {{Intel(0, 64), [&](size_t) { return random(); }}});
        const std::vector<FoundSignal> found = DiscoverSignals(series);
        // Random bytes still yield something: they are expected as values, never as none.
        EXPECT_FALSE(found.empty());
        for (const FoundSignal& signal : found)
            EXPECT_EQ(signal.kind, FoundKind::Value)
                << int{length} << ": " << FoundKindName(signal.kind) << " " << signal.evidence;
    }
}

// Only the frame is set; the event's time is left at its default, since discovery is not expected
// to use it here.
FrameEvent Event(uint32_t id, FrameFormat format, FrameType type, const Bytes& data) {
    FrameEvent event;
    event.frame = test::MakeFrame(id, format, type, data);
    return event;
}

// Per identifier and format; the length most frames have; remote frames passed over.
TEST(SignalDiscovery, GathersFramesPerIdentifierAndLength) {
    // For each standard and extended identifier there are 100 two-byte data frames with a 4-bit
    // counter, plus remote frames, plus one odd three-byte standard frame.
    SignalDiscovery discovery;
    for (uint8_t i = 0; i < 100; ++i) {
        discovery.Take(Event(0x123, FrameFormat::Extended, FrameType::Data, {static_cast<uint8_t>(i % 16), 0}));
        discovery.Take(Event(0x123, FrameFormat::Standard, FrameType::Data, {0, static_cast<uint8_t>(i % 16)}));
        discovery.Take(Event(0x123, FrameFormat::Standard, FrameType::Remote, {}));
    }
    discovery.Take(Event(0x123, FrameFormat::Standard, FrameType::Data, {0xFF, 0xFF, 0xFF}));
    const std::vector<DiscoveredMessage> messages = discovery.Discover();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_FALSE(messages[0].extended);
    EXPECT_EQ(messages[0].length, 2);
    // 100 frames, not 101: the three-byte frame falls outside the length most frames have, and
    // remote frames are not counted.
    EXPECT_EQ(messages[0].frames, 100u);
    // The standard frames carry the counter in byte 1 (bits 8-11), the extended ones in byte 0;
    // the constant zero byte beside it yields no signal.
    EXPECT_EQ(Summaries(messages[0].signalDefs), Lines{"S8_4@1+ counter"});
    EXPECT_TRUE(messages[1].extended);
    EXPECT_EQ(Summaries(messages[1].signalDefs), Lines{"S0_4@1+ counter"});
}

}  // namespace
}  // namespace tovrin
