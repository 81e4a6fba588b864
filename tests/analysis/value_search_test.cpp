// SPDX-License-Identifier: GPL-3.0-or-later
// Value-guided search: marks with labels find the bit that follows them, marks with
// reference values the run of bits proportional to them, in either byte order.
#include <gtest/gtest.h>

#include <random>

#include "analysis/value_search.h"
#include "support/can_frames.h"
#include "support/synthetic_bus.h"

namespace tovrin {
namespace {

// The search takes frames with no times set. The generator is seeded with 7, so every run sends
// the same traffic.
class ValueSearchTest : public ::testing::Test {
protected:
    // A busy bus between marks: random bytes, a counter, a constant message.
    void Traffic(int frames) {
        // Each round sends three distractors: 0x100 with three random bytes, 0x101 with a counter
        // that wraps at 256 beside a constant 0x55, and 0x102 with eight constant bytes.
        for (int i = 0; i < frames; ++i) {
            Send(0x100,
                 {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random())});
            Send(0x101, {static_cast<uint8_t>(counter++), 0x55});
            Send(0x102, {1, 2, 3, 4, 5, 6, 7, 8});
        }
    }
    void Send(uint32_t id, const Bytes& data) {
        FrameEvent event;
        event.frame = test::MakeFrame(id, FrameFormat::Standard, FrameType::Data, data);
        search.Take(event);
    }
    // Byte i takes bits 8i to 8i+7, so 0x0201 with length 2 gives {0x01, 0x02}.
    Bytes BytesOf(uint64_t little, size_t length) {
        Bytes bytes(length);
        for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(little >> (8 * i));
        return bytes;
    }

    ValueSearch search;
    std::mt19937_64 random{7};
    int counter = 0;
};

TEST_F(ValueSearchTest, LabelsFindTheBitThatFollowsThem) {
    const bool open[] = {true, false, true, true, false, false, true};
    for (const bool door : open) {
        Traffic(20);
        // The door in bit 13, beside bits that move on their own.
        Send(0x200, {static_cast<uint8_t>(random()), static_cast<uint8_t>((door ? 0x20 : 0) | (random() & 0x1F))});
        // More traffic runs before the mark, so by then 0x200's door frame is that identifier's
        // latest.
        Traffic(3);
        search.Mark(door ? "open" : "closed");
    }
    const std::vector<SearchCandidate> ranked = search.Rank(5);
    ASSERT_FALSE(ranked.empty());
    const SearchCandidate& best = ranked[0];
    EXPECT_EQ(best.id, 0x200u);
    EXPECT_EQ(best.field.PositionMask(), uint64_t{1} << 13);
    // A score of 1 means the bit agreed with every one of the seven labels.
    EXPECT_DOUBLE_EQ(best.score, 1);
    // Candidates come best first, with scores that never rise down the list.
    for (size_t i = 1; i < ranked.size(); ++i) EXPECT_FALSE(ranked[i].score > ranked[i - 1].score);
}

TEST_F(ValueSearchTest, ReferenceValuesFindTheProportionalBits) {
    const double speeds[] = {10, 35.5, 80, 120, 60, 0.25};
    for (size_t i = 0; i < std::size(speeds); ++i) {
        Traffic(10);
        uint64_t word = random();
        // The raw value is the speed divided by a factor of 0.05; 120 gives 2400, within the 4095
        // that 12 bits hold. All the other bits of the word stay random.
        test::PutField(word, *FieldOfDbc(11, 12, ByteOrder::Motorola), static_cast<uint64_t>(speeds[i] / 0.05));
        Send(0x300, BytesOf(word, 8));
        Traffic(2);
        search.MarkValue(speeds[i]);
    }
    std::vector<SearchCandidate> ranked = search.Rank(3);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].id, 0x300u);
    EXPECT_EQ(ranked[0].field, *FieldOfDbc(11, 12, ByteOrder::Motorola));
    EXPECT_DOUBLE_EQ(ranked[0].score, 1);
    // The recovered factor and offset map raw values back onto the marked references.
    EXPECT_NEAR(ranked[0].factor, 0.05, 1e-9);
    EXPECT_NEAR(ranked[0].offset, 0, 1e-6);
}

TEST_F(ValueSearchTest, ReferenceValuesBelowZeroFindASignedField) {
    const double temperatures[] = {-20, 5.5, 30, -5, 12.5, -40};
    for (const double temperature : temperatures) {
        Traffic(10);
        uint64_t word = random();
        // Each temperature is doubled and stored as a signed byte: -40 becomes -80, whose low byte
        // is 0xB0.
        test::PutField(word, *FieldOfDbc(16, 8, ByteOrder::Intel),
                       static_cast<uint64_t>(static_cast<int64_t>(temperature * 2)));
        Send(0x301, BytesOf(word, 4));
        search.MarkValue(temperature);
    }
    const std::vector<SearchCandidate> ranked = search.Rank(1);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0].id, 0x301u);
    EXPECT_EQ(ranked[0].field, *FieldOfDbc(16, 8, ByteOrder::Intel));
    // Negative references call for a signed field. The factor of 0.5 undoes the doubling.
    EXPECT_TRUE(ranked[0].isSigned);
    EXPECT_NEAR(ranked[0].factor, 0.5, 1e-9);
}

TEST_F(ValueSearchTest, NothingBeforeEnoughMarksAndNoIdentifierSeenOnlyAfterOne) {
    Traffic(5);
    search.Mark("a");
    // A single mark gives nothing to compare, so no candidate is ranked.
    EXPECT_TRUE(search.Rank(10).empty());
    // 0x400 has no frame before the first mark, so it must not be ranked even though it later
    // flips with the labels.
    Send(0x400, {0x01});  // first seen after the first mark
    search.Mark("b");
    Send(0x400, {0x00});
    search.Mark("a");
    for (const SearchCandidate& candidate : search.Rank(100)) EXPECT_NE(candidate.id, 0x400u);
    search.MarkValue(1);
    search.MarkValue(2);
    EXPECT_TRUE(search.Rank(10).empty());  // a line needs three reference values
    // Labels and reference values count together: three labels plus two values make 5 marks.
    EXPECT_EQ(search.Marks(), 5u);
}

}  // namespace
}  // namespace tovrin
