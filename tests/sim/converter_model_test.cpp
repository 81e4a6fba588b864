// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/converter_model.h"
#include "support/case_name.h"
#include "support/hex.h"

namespace tovrin::sim {
namespace {

using test::PrintTo;  // cases print as their names

using test::Hex;
using test::ToHex;

// Copies a fixed-size settings packet into Bytes, the type Take also gets for variable-length
// packets.
Bytes AsBytes(const SettingsPacket& p) { return Bytes(p.begin(), p.end()); }

// A two-byte frame 11 22 with the given identifier; both length and carried are set to 2.
CanFrame Frame(uint32_t id, FrameFormat format = FrameFormat::Standard) {
    CanFrame f;
    f.id = id;
    f.format = format;
    f.length = f.carried = 2;
    f.data[0] = 0x11;
    f.data[1] = 0x22;
    return f;
}

// A start with a bit-rate code records no timing, and a custom start records timing and no code.
// The second start replaces the first entirely.
TEST(ConverterModel, DecodesBothStartCommands) {
    ConverterModel model;
    StartSettings s{FrameFormat::Standard, 0x12345678, 0x1FFFFFFF, 2, true};
    model.Take(AsBytes(BuildStartPacket(7, s)));
    ASSERT_TRUE(model.State().start);
    EXPECT_EQ(model.State().start->bitRateCode, 7);
    EXPECT_FALSE(model.State().start->timing);
    EXPECT_EQ(model.State().start->settings.format, FrameFormat::Standard);
    EXPECT_EQ(model.State().start->settings.filterId, 0x12345678u);
    EXPECT_EQ(model.State().start->settings.maskId, 0x1FFFFFFFu);
    EXPECT_EQ(model.State().start->settings.workMode, 2);
    EXPECT_TRUE(model.State().start->settings.noRetransmit);

    s.noRetransmit = false;
    s.workMode = 3;
    model.Take(AsBytes(BuildStartCustomPacket({0, 5, 4, 600}, s)));
    const StartCommand& custom = *model.State().start;
    EXPECT_FALSE(custom.bitRateCode);
    ASSERT_TRUE(custom.timing);
    EXPECT_EQ(custom.timing->bs1Entry, 5);
    EXPECT_EQ(custom.timing->bs2Entry, 4);
    EXPECT_EQ(custom.timing->prescaler, 600);
    EXPECT_EQ(custom.settings.workMode, 3);
    EXPECT_FALSE(custom.settings.noRetransmit);  // the 0x13 byte has the opposite sense
}

// The receive-ID packet takes the list of identifiers; sending an empty list clears the recorded
// list.
TEST(ConverterModel, RecordsTheOtherSettings) {
    ConverterModel model;
    const uint32_t ids[] = {0x12345678, 0x123};
    model.Take(BuildReceiveIdsPacket(ids));
    model.Take(AsBytes(BuildComBaudPacket(1)));
    model.Take(AsBytes(BuildTransparentPacket({false, FrameFormat::Extended, 0x456, 0x123})));
    EXPECT_EQ(model.State().receiveIds, (std::vector<uint32_t>{0x12345678, 0x123}));
    EXPECT_EQ(model.State().comBaudCode, 1);
    ASSERT_TRUE(model.State().transparent);
    EXPECT_EQ(model.State().transparent->remoteId, 0x456u);
    EXPECT_EQ(model.State().transparent->localId, 0x123u);
    EXPECT_FALSE(model.State().transparent->cancel);
    model.Take(BuildReceiveIdsPacket({}));
    EXPECT_TRUE(model.State().receiveIds.empty());
}

// Both sides go through Hex and ToHex, so spacing and letter case cannot decide the comparison.
TEST(ConverterModel, AnswersBusStateQueryWithItsCounters) {
    ConverterModel model;
    model.SetErrors({16, 5, false, true, false, 3});
    const Bytes answer = model.Take(AsBytes(BuildBusStateQuery()));
    EXPECT_EQ(ToHex(answer), ToHex(Hex("AA 55 04 10 05 00 01 00 03 00x10 1D")));
    EXPECT_EQ(model.State().busStateQueries, 1u);
}

// In work modes 1 and 3, each host packet comes back byte for byte; in modes 0 and 2 the answer is
// empty. In every mode, both packet forms are recorded with their frames.
TEST(ConverterModel, LoopsHostFramesBackOnlyInLoopBackModes) {
    for (uint8_t mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(static_cast<int>(mode));
        ConverterModel model;
        model.Take(AsBytes(BuildStartPacket(1, {FrameFormat::Extended, 0, 0, mode, false})));
        const Bytes data = BuildDataPacket(Frame(0x123));
        const Bytes settings = AsBytes(BuildFramePacket(Frame(0x456)));
        const bool loops = mode == 1 || mode == 3;
        EXPECT_EQ(model.Take(data), loops ? data : Bytes{});
        EXPECT_EQ(model.Take(settings), loops ? settings : Bytes{});
        ASSERT_EQ(model.State().hostFrames.size(), 2u);
        EXPECT_EQ(model.State().hostFrames[0].form, PacketForm::DataPacket);
        EXPECT_EQ(model.State().hostFrames[1].form, PacketForm::FramePacket);
        EXPECT_EQ(model.State().hostFrames[1].frame.id, 0x456u);
    }
}

// One filter scenario; name becomes the test's name through CaseName.
struct FilterCase {
    const char* name;
    uint32_t filter;
    uint32_t mask;
    std::vector<uint32_t> receiveIds;
    uint32_t id;
    bool passes;
};

class ConverterFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ConverterFilter, DecidesWhichFramesReachTheHost) {
    const FilterCase& c = GetParam();
    ConverterModel model;
    // Before any start packet, every frame is rejected.
    EXPECT_FALSE(model.Accepts(Frame(c.id))) << "nothing passes before a start";
    model.Take(AsBytes(BuildStartPacket(1, {FrameFormat::Extended, c.filter, c.mask, 0, false})));
    model.Take(BuildReceiveIdsPacket(c.receiveIds));
    EXPECT_EQ(model.Accepts(Frame(c.id)), c.passes);
}

// Worked masks: 0x123 & 0x7F0 = 0x120 equals the filter, so it passes. 0x133 & 0x7F0 = 0x130 does
// not. A non-empty ID list admits only its identifiers, and they must still pass the mask.
INSTANTIATE_TEST_SUITE_P(Cases, ConverterFilter,
                         ::testing::Values(FilterCase{"NoFilter", 0, 0, {}, 0x123, true},
                                           FilterCase{"MaskedBitsMatch", 0x120, 0x7F0, {}, 0x123, true},
                                           FilterCase{"MaskedBitsDiffer", 0x120, 0x7F0, {}, 0x133, false},
                                           FilterCase{"WholeIdentifierMatches", 0x120, 0x7FF, {}, 0x120, true},
                                           FilterCase{"ListedIdentifier", 0, 0, {0x100, 0x123}, 0x123, true},
                                           FilterCase{"UnlistedIdentifier", 0, 0, {0x100}, 0x123, false},
                                           FilterCase{"ListedButFilteredOut", 0x120, 0x7F0, {0x133}, 0x133, false}),
                         test::CaseName());

TEST(ComBaudRate, FollowsTheCodeTable) {
    const unsigned rates[] = {2000000, 1228800, 115200, 38400, 19200, 9600};
    // Codes 0 to 5 follow the table, and code 6 gives no rate.
    for (uint8_t code = 0; code < 6; ++code) EXPECT_EQ(ComBaudRate(code), rates[code]);
    EXPECT_FALSE(ComBaudRate(6));
}

}  // namespace
}  // namespace tovrin::sim
