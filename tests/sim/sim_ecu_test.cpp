// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated ECU on its own: answers wait for the tester's flow control, requests
// to every ECU it cannot serve get silence, slow services announce "response pending".
#include "sim/sim_ecu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocols/hex_text.h"
#include "support/can_frames.h"

namespace tovrin::sim {
namespace {

using namespace std::chrono_literals;

CanFrame Frame(uint32_t id, const Bytes& data) {
    return test::MakeFrame(id, id > 0x7FF ? FrameFormat::Extended : FrameFormat::Standard, FrameType::Data, data);
}

class Ecu : public ::testing::Test {
protected:
    // What the ECU sends from `at` until it is quiet, a millisecond at a time, with the offset in ms.
    std::vector<std::string> Drain(SimEcu::Clock::duration from, SimEcu::Clock::duration until) {
        std::vector<std::string> out;
        for (auto t = from; t <= until; t += 1ms)
            while (const std::optional<CanFrame> frame = ecu.Due(start + t))
                out.push_back(std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(t).count()) + " " +
                              IdentifierHex(frame->id, frame->extended()) + "#" +
                              BytesHex(std::span(frame->data).first(frame->carried)));
        return out;
    }

    SimEcu ecu{{2, 10, 2500ms}};
    const SimEcu::Clock::time_point start = SimEcu::Clock::now();
};

TEST_F(Ecu, AnAnswerOfSeveralFramesWaitsForTheTestersFlowControl) {
    ecu.Take(Frame(0x7DF, {0x02, 0x09, 0x02, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}), start);
    EXPECT_EQ(Drain(0ms, 50ms), (std::vector<std::string>{"0 7E8#1014490201545652"}));
    ecu.Take(Frame(0x7E0, {0x30, 0x00, 0x05}), start + 60ms);
    EXPECT_EQ(Drain(60ms, 80ms), (std::vector<std::string>{"60 7E8#2153494D30303030", "65 7E8#2230303030303432"}));
    EXPECT_EQ(ecu.Sent().size(), 3u);
}

TEST_F(Ecu, RequestsToEveryEcuItCannotServeGetSilenceAndPhysicalOnesAnAnswer) {
    ecu.Take(Frame(0x7DF, {0x02, 0x01, 0x0A}), start);        // a PID it does not support
    ecu.Take(Frame(0x7DF, {0x03, 0x22, 0xF1, 0x90}), start);  // UDS is asked of one ECU
    EXPECT_EQ(Drain(0ms, 10ms), std::vector<std::string>{});
    ecu.Take(Frame(0x18DA10F1, {0x02, 0x01, 0x0A}), start + 20ms);
    EXPECT_EQ(Drain(20ms, 30ms), (std::vector<std::string>{"20 18DAF110#037F0131AAAAAAAA"}));
}

TEST_F(Ecu, ASlowServiceSaysResponsePendingEveryTwoSecondsUntilItAnswers) {
    ecu.Take(Frame(0x7E0, {0x03, 0x19, 0x01, 0xFF}), start);
    EXPECT_LE(ecu.NextDue(), start);  // due at once
    const std::vector<std::string> sent = Drain(0ms, 3000ms);
    EXPECT_EQ(sent, (std::vector<std::string>{"0 7E8#037F1978AAAAAAAA", "2000 7E8#037F1978AAAAAAAA",
                                              "2500 7E8#0659012F010003AA"}));
    EXPECT_EQ(ecu.NextDue(), SimEcu::Clock::time_point::max());
}

}  // namespace
}  // namespace tovrin::sim
