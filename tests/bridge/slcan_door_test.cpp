// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "support/hex.h"
#include "support/slcan_client.h"

namespace tovrin::test {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

const std::string START_500K = "AA 55 12 03 02 00x14 17";
const std::string START_500K_SILENT = "AA 55 12 03 02 00x8 02 00x5 19";
const std::string BUS_STATE_QUERY = "AA 55 04 00x16 04";

std::string Normalized(const std::string& hex) { return ToHex(Hex(hex)); }

class SlcanDoor : public BridgeTest {
protected:
    void SetUp() override { path = bridge.OpenSlcan(""); }

    // Reads until `size` bytes have come.
    std::string Read(SlcanClient& client, size_t size) {
        std::string got;
        PumpUntil([&] {
            got += client.ReadAvailable();
            return got.size() >= size;
        });
        return got;
    }
    std::string Ask(SlcanClient& client, const std::string& commands, size_t replySize) {
        client.Write(commands);
        return Read(client, replySize);
    }

    std::string path;
};

TEST_F(SlcanDoor, SlcandBurstUnreadStartsTheConverterAt500k) {
    SlcanClient client(path);
    client.Write("C\rS6\rO\r");  // as slcand: one write, no reply read
    ASSERT_TRUE(PumpUntil([&] { return !requests.empty(); }));
    EXPECT_TRUE(HoldsThroughout(50ms, [&] { return requests.size() == 1; }));
    EXPECT_EQ(RequestedPackets(), Strings{Normalized(START_500K)});
    EXPECT_EQ(Read(client, 3), "\r\r\r");
}

TEST_F(SlcanDoor, EveryBitRateCommandStartsItsRate) {
    // S0..S8 from the converter's own table, S9 (83.3k) by 27 x 16 time quanta.
    const std::pair<const char*, const char*> cases[] = {
        {"S0", "AA 55 12 0B 02 00x14 1F"}, {"S1", "AA 55 12 0A 02 00x14 1E"},
        {"S2", "AA 55 12 09 02 00x14 1D"}, {"S3", "AA 55 12 08 02 00x14 1C"},
        {"S4", "AA 55 12 07 02 00x14 1B"}, {"S5", "AA 55 12 05 02 00x14 19"},
        {"S6", "AA 55 12 03 02 00x14 17"}, {"S7", "AA 55 12 02 02 00x14 16"},
        {"S8", "AA 55 12 01 02 00x14 15"}, {"S9", "AA 55 13 01 02 00x9 0A 03 1B 00 00 3E"},
    };
    SlcanClient client(path);
    for (const auto& [command, packet] : cases) {
        requests.clear();
        EXPECT_EQ(Ask(client, std::string("C\r") + command + "\rO\r", 3), "\r\r\r") << command;
        EXPECT_EQ(RequestedPackets(), Strings{Normalized(packet)}) << command;
    }
}

TEST_F(SlcanDoor, KernelSequenceAnswersFlagsFromTheBusStateReport) {
    SlcanClient client(path);
    client.Write("C\rS6\rF\rL\r");
    ASSERT_TRUE(PumpUntil([&] { return !requests.empty(); }));
    EXPECT_EQ(RequestedPackets(), Strings{Normalized(BUS_STATE_QUERY)});  // L waits behind F
    // Receive errors 16, transmit errors 5, error passive, last error 3 (acknowledgement).
    bridge.BusStateFromConverter({0x10, 0x05, 0x00, 0x01, 0x00, 0x03});
    EXPECT_EQ(Read(client, 7), "\r\rFA0\r\r");
    EXPECT_EQ(RequestedPackets(), (Strings{Normalized(BUS_STATE_QUERY), Normalized(START_500K_SILENT)}));

    // A converter that does not answer: F still gets its reply, from the last report known.
    EXPECT_EQ(Ask(client, "F\r", 4), "FA0\r");
}

TEST_F(SlcanDoor, StatusFlagsFollowTheReport) {
    const std::pair<bridge::BusStateReport, const char*> cases[] = {
        {{0, 0, 0, 0, 0, 0}, "F00\r"},    {{96, 0, 0, 0, 1, 0}, "F04\r"},   // error warning
        {{0, 128, 0, 1, 0, 0}, "F20\r"},  {{0, 255, 1, 1, 1, 0}, "FA4\r"},  // bus-off
        {{0, 0, 0, 0, 0, 0x0B}, "F80\r"}, {{0, 0, 0, 0, 0, 7}, "F00\r"},    // set by software: no bus error
    };
    SlcanClient client(path);
    for (const auto& [report, reply] : cases) {
        client.Write("F\r");
        ASSERT_TRUE(PumpUntil([&] { return !requests.empty(); }));
        requests.clear();
        bridge.BusStateFromConverter(report);
        EXPECT_EQ(Read(client, 4), reply);
    }
}

TEST_F(SlcanDoor, ClientFramesBecomeDataPackets) {
    const std::pair<const char*, const char*> cases[] = {
        {"t1232AABB", "AA C2 23 01 AA BB 55"},
        {"t1ab2aabb", "AA C2 AB 01 AA BB 55"},             // lower case
        {"T9FFFFFFF2AABB", "AA E2 FF FF FF 1F AA BB 55"},  // bit 31 set: 29 bits kept
        {"T18ff00010", "AA E0 01 00 FF 18 55"},
        {"t7FF0", "AA C0 FF 07 55"},
        {"r1230", "AA D0 23 01 55"},
        {"R123456784", "AA F4 78 56 34 12 00 00 00 00 55"},
    };
    SlcanClient client(path);
    Ask(client, "S6\rO\r", 2);
    for (const auto& [command, packet] : cases) {
        requests.clear();
        EXPECT_EQ(Ask(client, std::string(command) + "\r", 1), "\r") << command;
        ASSERT_EQ(requests.size(), 1u) << command;
        EXPECT_EQ(ToHex(requests[0].packet), Normalized(packet)) << command;
        EXPECT_TRUE(requests[0].sentFrame) << command;
    }
}

TEST_F(SlcanDoor, WhatItCannotTakeGetsBelAndSendsNothing) {
    SlcanClient client(path);
    // Closed: no frame, no open without a rate, no rate beyond S9.
    for (const char* command : {"t1232AABB", "O", "L", "S10", "Sa", "s031C"})
        EXPECT_EQ(Ask(client, std::string(command) + "\r", 1), "\a") << command;
    Ask(client, "S6\rO\r", 2);
    requests.clear();
    const char* open[] = {"t12",        "t1239", "t1232AAB", "t1232AABBCC", "t8001AA",  "t12G1AA",
                          "T1FFFFFFF9", "r12",   "r1231AA",  "S6",          "O",        "L",
                          "Y5",         "Q1",    "Zx",       "M123",        "m1234567G"};
    for (const char* command : open) EXPECT_EQ(Ask(client, std::string(command) + "\r", 1), "\a") << command;
    EXPECT_EQ(Ask(client, std::string(200, '1') + "\r", 1), "\a");
    EXPECT_TRUE(HoldsThroughout(20ms, [&] { return requests.empty(); }));
    // Silent mode sends nothing either.
    EXPECT_EQ(Ask(client, "C\rL\rt1232AABB\r", 3), "\r\r\a");
    EXPECT_EQ(RequestedPackets(), Strings{Normalized(START_500K_SILENT)});
}

TEST_F(SlcanDoor, FixedAnswersAndAcceptedCommands) {
    SlcanClient client(path);
    EXPECT_EQ(Ask(client, "V\rv\rN\r", 18), "V0710\rv0710\rNTOVR\r");
    EXPECT_EQ(Ask(client, "M00000000\rmFFFFFFFF\rZ1\rZ0\r\r\r", 4), "\r\r\r\r");  // bare CRs: no reply
    std::string more;
    EXPECT_TRUE(HoldsThroughout(20ms, [&] {
        more += client.ReadAvailable();
        return more.empty() && requests.empty();
    })) << more;
}

// Of what passes a host's frame stream only the converter's frames are news for the
// clients: the host's own sends, a replay's and a log's are not.
TEST_F(SlcanDoor, TakesOnlyTheConvertersFramesFromAStream) {
    SlcanClient client(path);
    Ask(client, "S6\rO\r", 2);
    for (const FrameSource source :
         {FrameSource::SendRow, FrameSource::FrameList, FrameSource::AutoAnswer, FrameSource::Replay,
          FrameSource::ShareClient, FrameSource::Log, FrameSource::Converter}) {
        const CanFrame frame = StandardFrame(0x100 + static_cast<uint32_t>(source), {0x01});
        bridge.FromStream({1796997807045123, frame, source != FrameSource::Log, source});
    }
    EXPECT_EQ(Read(client, 8), "t100101\r");
    std::string more;
    EXPECT_TRUE(HoldsThroughout(50ms, [&] {
        more += client.ReadAvailable();
        return more.empty();
    })) << more;
}

TEST_F(SlcanDoor, ReceivedFramesFlowOnlyWhileOpenAsUpperCaseLines) {
    SlcanClient client(path);
    Feed(StandardFrame(0x123, {0xAA, 0xBB}));  // closed: not for this client
    Ask(client, "S6\rO\r", 2);
    const std::pair<CanFrame, const char*> cases[] = {
        {StandardFrame(0x123, {0xAA, 0xBB}), "t1232AABB\r"},
        {StandardFrame(0xF7AB, {}), "t7AB0\r"},  // only 11 bits of a standard identifier
        {MakeFrame(0x18FF0001, FrameFormat::Extended, FrameType::Data,
                   {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}),
         "T18FF000181122334455667788\r"},
        {MakeFrame(0x1FFFFFFF, FrameFormat::Extended, FrameType::Remote, {}), "R1FFFFFFF0\r"},
        {MakeFrame(0x123, FrameFormat::Standard, FrameType::Remote, {1, 2, 3}), "r1233\r"},
    };
    for (const auto& [frame, line] : cases) {
        Feed(frame);
        EXPECT_EQ(Read(client, std::string(line).size()), line);
    }
    // With Z1: four hex digits of milliseconds, wrapping at 60 000.
    Ask(client, "Z1\r", 1);
    Feed(StandardFrame(0x123, {0xAA, 0xBB}), 1796997807045123);  // ...807045 ms: 27045 in the minute
    Feed(StandardFrame(0x123, {}), 59999999);
    EXPECT_EQ(Read(client, 24), "t1232AABB69A5\rt1230EA5F\r");
    Ask(client, "C\r", 1);
    Feed(StandardFrame(0x123, {0xAA, 0xBB}));
    std::string more;
    EXPECT_TRUE(HoldsThroughout(50ms, [&] {
        more += client.ReadAvailable();
        return more.empty();
    })) << more;
}

TEST_F(SlcanDoor, ReopenedTerminalServesTheNextClientAfresh) {
    {
        SlcanClient first(path);
        Ask(first, "C\rS6\rO\rZ1\r", 4);
        Feed(StandardFrame(0x123, {1}));
        ASSERT_TRUE(PumpUntil([&] { return first.HasUnread(); }));
    }  // closed with a frame unread, as slcand stopping does
    const std::string closed = "SLCAN client closed " + path;
    ASSERT_TRUE(PumpUntil([&] { return std::find(notices.begin(), notices.end(), closed) != notices.end(); }));
    Feed(StandardFrame(0x124, {2}));  // nobody there to read it

    SlcanClient second(path);
    EXPECT_EQ(Ask(second, "O\r", 1), "\a");  // the rate was the first client's
    EXPECT_EQ(Ask(second, "S4\rO\r", 2), "\r\r");
    Feed(StandardFrame(0x125, {3}));
    EXPECT_EQ(Read(second, 8), "t125103\r");  // no time stamp: Z1 went with the first client
    EXPECT_EQ(RequestedPackets(), (Strings{Normalized(START_500K), Normalized("AA 55 12 07 02 00x14 1B")}));
    EXPECT_NE(std::find(notices.begin(), notices.end(), closed), notices.end());
}

TEST_F(SlcanDoor, StalledClientLosesOnlyWholeFramesAndHearsOfTheOverrun) {
    SlcanClient client(path);
    Ask(client, "S8\rO\r", 2);
    constexpr uint32_t FRAMES = 20000;  // far more than the terminal and the backlog hold
    for (uint32_t i = 0; i < FRAMES; ++i)
        Feed(StandardFrame(0x100, {static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)}));
    std::string got;
    // Until every frame is either read or counted as dropped.
    PumpUntil([&] {
        got += client.ReadAvailable();
        return got.size() / 10 + bridge.DroppedFrames() >= FRAMES;
    });
    // Every line whole and in order, and what is missing is what the bridge counted.
    size_t lines = 0;
    uint32_t last = 0;
    for (size_t at = 0; at < got.size(); at += 10, ++lines) {
        const std::string line = got.substr(at, 10);
        ASSERT_EQ(line.substr(0, 5), "t1002") << at;
        ASSERT_EQ(line.back(), '\r');
        const auto number = static_cast<uint32_t>(std::stoul(line.substr(5, 4), nullptr, 16));
        if (lines) {
            ASSERT_GT(number, last);
        }
        last = number;
    }
    EXPECT_EQ(lines + bridge.DroppedFrames(), FRAMES);
    EXPECT_GT(bridge.DroppedFrames(), 0u);

    client.Write("F\r");
    ASSERT_TRUE(PumpUntil([&] { return !requests.empty(); }));
    bridge.BusStateFromConverter({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Read(client, 4), "F08\r");  // data overrun, once
    EXPECT_EQ(Ask(client, "F\r", 4), "F00\r");
}

}  // namespace
}  // namespace tovrin::test
