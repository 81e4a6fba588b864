// SPDX-License-Identifier: GPL-3.0-or-later
// The sending side: segmentation paced by flow control (block size, STmin, wait,
// overflow, silence), a channel that answers first frames with its own flow control,
// and a tester's request followed through "response pending" to its answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocols/diagnostic_request.h"
#include "protocols/hex_text.h"
#include "protocols/isotp_channel.h"
#include "protocols/isotp_sender.h"
#include "support/frame_script.h"

namespace tovrin {
namespace {

// The tester sends on 0x7E0 and the ECU on 0x7E8, as the frames below bear out.
const IsoTpEndpoint TESTER{0x7E0, false, std::nullopt};
const IsoTpEndpoint ECU{0x7E8, false, std::nullopt};

// Shows a frame as ID#DATA with only its carried bytes, e.g. 7E0#0322F190CCCCCCCC for a single
// frame padded with CC.
std::string Shown(const CanFrame& frame) {
    return IdentifierHex(frame.id, frame.extended()) + "#" + BytesHex(std::span(frame.data).first(frame.carried));
}

Bytes Counting(size_t length) {
    // Bytes run 1, 2, 3, ..., so each consecutive frame's content shows where in the message it
    // falls.
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}

IsoTpFrame Flow(uint8_t status, uint8_t blockSize, uint8_t stMin) {
    // Only the flow control fields are set; the rest keep their defaults.
    IsoTpFrame frame;
    frame.kind = IsoTpFrameKind::FlowControl;
    frame.flowStatus = status;
    frame.blockSize = blockSize;
    frame.stMin = stMin;
    return frame;
}

// Every frame the sender gives, with its time, stepping the clock by `step` from `from`
// until `until`.
std::vector<std::string> Drain(IsoTpSender& sender, int64_t from, int64_t until, int64_t step = 100) {
    std::vector<std::string> out;
    // Every frame due at one tick is taken before the clock steps on, so frames due together show
    // the same time.
    for (int64_t now = from; now <= until; now += step)
        while (std::optional<CanFrame> frame = sender.Due(now))
            out.push_back(std::to_string(now) + " " + Shown(*frame));
    return out;
}

TEST(IsoTpSender, KeepsBlockSizeAndStMinAcrossFlowControls) {
    // The padding byte is 0xCC, seen at the end of the last consecutive frame.
    IsoTpSender sender({TESTER, 0xCC});
    ASSERT_TRUE(sender.Start(Counting(30), 0));
    EXPECT_FALSE(sender.Start(Counting(3), 0));  // one at a time
    // The first frame carries the length 0x01E = 30 and bytes 1 to 6; nothing more goes out before
    // a flow control, however long the wait.
    EXPECT_EQ(Drain(sender, 0, 5000), (std::vector<std::string>{"0 7E0#101E010203040506"}));
    // Block size 2 and STmin 10 ms: two consecutive frames, the second 10'000 µs after the first.
    sender.TakeFlowControl(Flow(FLOW_CONTINUE, 2, 10), 5000);
    // Two frames 10 ms apart, then nothing until the next flow control.
    EXPECT_EQ(Drain(sender, 5000, 100'000),
              (std::vector<std::string>{"5000 7E0#210708090A0B0C0D", "15000 7E0#220E0F1011121314"}));
    // A wait status keeps the sender quiet without ending the transfer.
    sender.TakeFlowControl(Flow(FLOW_WAIT, 0, 0), 100'000);
    EXPECT_EQ(Drain(sender, 100'000, 150'000), std::vector<std::string>{});
    // The gap counts from the last frame, across the flow control: 10 ms after 15000 has long passed.
    sender.TakeFlowControl(Flow(FLOW_CONTINUE, 0, 0xF3), 150'000);
    EXPECT_EQ(Drain(sender, 150'000, 151'000),
              (std::vector<std::string>{"150000 7E0#2315161718191A1B", "150300 7E0#241C1D1ECCCCCCCC"}));
    // The sender is idle once the last byte is out, and it holds no fault.
    EXPECT_FALSE(sender.Busy());
    EXPECT_FALSE(sender.TakeFault());
}

TEST(IsoTpSender, AFlowControlAfterAShortBlockWaitsOutTheGap) {
    IsoTpSender sender({TESTER, std::nullopt});
    sender.Start(Counting(20), 0);
    Drain(sender, 0, 0);
    // Block size 1 with STmin 20 ms: one frame goes out at 1000, and after the flow control at
    // 2000 the next still waits until 1000 + 20'000 = 21'000.
    sender.TakeFlowControl(Flow(FLOW_CONTINUE, 1, 20), 1000);
    EXPECT_EQ(Drain(sender, 1000, 1000), (std::vector<std::string>{"1000 7E0#210708090A0B0C0D"}));
    sender.TakeFlowControl(Flow(FLOW_CONTINUE, 1, 20), 2000);
    EXPECT_EQ(Drain(sender, 2000, 30'000), (std::vector<std::string>{"21000 7E0#220E0F1011121314"}));
}

TEST(IsoTpSender, GivesUpOnOverflowOrSilence) {
    IsoTpSender overflowing({TESTER, std::nullopt});
    overflowing.Start(Counting(20), 0);
    Drain(overflowing, 0, 0);
    // An overflow status ends the transfer at once, and the fault names the message length.
    overflowing.TakeFlowControl(Flow(FLOW_OVERFLOW, 0, 0), 10);
    EXPECT_FALSE(overflowing.Busy());
    EXPECT_EQ(overflowing.TakeFault(), "the receiver has no room for 20 bytes (overflow)");

    IsoTpSender unanswered({TESTER, std::nullopt});
    unanswered.Start(Counting(20), 0);
    Drain(unanswered, 0, 0);
    // Unanswered, the sender wakes 1 s after the first frame; at that moment it gives no frame but
    // gives up and keeps the fault.
    EXPECT_EQ(unanswered.NextMicros(), 1'000'000);
    EXPECT_FALSE(unanswered.Due(999'999));
    EXPECT_FALSE(unanswered.Due(1'000'000));
    EXPECT_EQ(unanswered.TakeFault(), "no flow control within 1 s");
    EXPECT_FALSE(unanswered.TakeFault());  // told once
}

TEST(IsoTpChannel, ReceivesWithItsOwnFlowControlEveryBlock) {
    // The channel answers on the ECU identifier with block size 2 and STmin 10 ms, padded with
    // 0xAA, as its flow control 30 02 0A shows.
    IsoTpChannel ecu({ECU, TESTER, 0xAA, 2, 10});
    std::vector<std::string> sent;
    // Each line is taken at its own time, and every frame the channel then owes is collected.
    const auto feed = [&](const std::string& line) {
        const FrameEvent event = test::ScriptFrame(line);
        EXPECT_TRUE(ecu.Take(event.frame, event.epochMicros));
        while (std::optional<CanFrame> frame = ecu.Due(event.epochMicros)) sent.push_back(Shown(*frame));
    };
    feed("0 7E0#101B010203040506");
    feed("10 7E0#2107080910111213");
    feed("20 7E0#2214151617181920");
    // The 27 bytes are the first frame's 6 and three consecutive frames of 7, so after two
    // consecutive frames the message is not yet whole.
    EXPECT_FALSE(ecu.TakeReceived());
    feed("30 7E0#2321222324252627");
    // One flow control after the first frame and one after the block of two; none after the last
    // frame, which completes the message.
    EXPECT_EQ(sent, (std::vector<std::string>{"7E8#30020AAAAAAAAAAA", "7E8#30020AAAAAAAAAAA"}));
    const std::optional<IsoTpMessage> request = ecu.TakeReceived();
    ASSERT_TRUE(request);
    EXPECT_EQ(BytesHex(request->payload), "010203040506070809101112131415161718192021222324252627");
    // Take answers false for a frame on an identifier the channel does not listen to.
    EXPECT_FALSE(ecu.Take(test::ScriptFrame("30 7E1#023E00").frame, 30'000));  // another identifier
}

struct Scripted {
    std::vector<std::string> sent;  // "MS ID#DATA"
};

// Runs the request against the ECU's frames, each at its time; the request's frames
// are collected with their times in milliseconds.
Scripted Converse(DiagnosticRequest& request, const std::vector<std::string>& ecuLines, int64_t untilMicros) {
    Scripted out;
    std::vector<FrameEvent> ecu = test::FrameScript(ecuLines);
    size_t next = 0;
    request.Start(0);
    // The clock steps 500 µs and stops once the request is finished or past untilMicros; script
    // times are milliseconds, and each ECU frame is handed over at the first tick not before its
    // time, stamped with that tick.
    for (int64_t now = 0; now <= untilMicros && !request.Finished(now); now += 500) {
        while (next < ecu.size() && ecu[next].epochMicros <= now) request.Take(ecu[next++].frame, now);
        while (std::optional<CanFrame> frame = request.Due(now))
            out.sent.push_back(std::to_string(now / 1000) + " " + Shown(*frame));
    }
    return out;
}

TEST(DiagnosticRequest, FollowsResponsePendingToTheFinalAnswer) {
    // Two answers of 7F 22 78, response pending, keep the request open; the 20-byte answer's first
    // frame at 9000 ms gets the tester's flow control, block size 0 and STmin 0, padded with CC,
    // and the answer is timed at its last frame.
    DiagnosticRequest request(TESTER, ECU, {0x22, 0xF1, 0x90}, 0xCC);
    const Scripted run = Converse(request,
                                  {"1900 7E8#037F2278", "6000 7E8#037F2278", "9000 7E8#101462F190575657",
                                   "9010 7E8#215A5A5A314A5A33", "9020 7E8#2257333836373532"},
                                  20'000'000);
    EXPECT_EQ(run.sent, (std::vector<std::string>{"0 7E0#0322F190CCCCCCCC", "9000 7E0#300000CCCCCCCCCC"}));
    ASSERT_EQ(request.Answers().size(), 1u);
    const DiagnosticRequest::Answer& answer = request.Answers()[0];
    EXPECT_EQ(answer.pendings, 2u);
    EXPECT_EQ(answer.micros, 9'020'000);
    EXPECT_EQ(BytesHex(answer.payload), "62F1905756575A5A5A314A5A3357333836373532");
    EXPECT_TRUE(request.Finished(9'020'000));
}

TEST(DiagnosticRequest, WaitsTwoSecondsAndFiveAfterEachPending) {
    DiagnosticRequest silent(TESTER, ECU, {0x22, 0xF1, 0x90}, std::nullopt);
    // With no answer the request ends 2 s after it started.
    Converse(silent, {}, 1'999'500);
    EXPECT_FALSE(silent.Finished(1'999'999));
    EXPECT_TRUE(silent.Finished(2'000'000));
    EXPECT_TRUE(silent.Answers().empty());
    EXPECT_FALSE(silent.PendingUnanswered());

    DiagnosticRequest pending(TESTER, ECU, {0x19, 0x02, 0xFF}, std::nullopt);
    // The pending at 1500 ms moves the end to 1500 + 5000 = 6500 ms; the one for 0x22 at 1600 does
    // not.
    Converse(pending, {"1500 7E8#037F1978", "1600 7E8#037F2278"}, 6'000'000);  // the second is no answer to 0x19
    EXPECT_FALSE(pending.Finished(6'499'999));
    EXPECT_TRUE(pending.Finished(6'500'000));
    // The request ended on a pending that no answer followed.
    EXPECT_TRUE(pending.PendingUnanswered());
}

TEST(DiagnosticRequest, AMultiFrameRequestFollowsTheEcusFlowControl) {
    DiagnosticRequest request(TESTER, ECU, {0x22, 0xF1, 0x90, 0xF1, 0x8C, 0xF1, 0x87, 0xF1, 0x88}, std::nullopt);
    // Nine bytes need a first frame of 6 and a consecutive frame of 3; the ECU's block size 1 lets
    // that frame out at 3 ms, unpadded for lack of a padding byte, and the later flow control
    // finds nothing left to send.
    const Scripted run = Converse(request, {"3 7E8#30010A", "20 7E8#300100", "40 7E8#03623E00"}, 100'000);
    EXPECT_EQ(run.sent, (std::vector<std::string>{"0 7E0#100922F190F18CF1", "3 7E0#2187F188"}));
    ASSERT_EQ(request.Answers().size(), 1u);  // an answer of another service is none
    EXPECT_TRUE(request.Fault().empty());
}

TEST(DiagnosticRequest, EveryEcuAnswersAFunctionalRequestAndGetsItsFlowControl) {
    // A request to every ECU goes out on 0x7DF as one frame; each ECU that answers with a first
    // frame gets flow control on its own request identifier, 0x7E0 for 0x7E8.
    DiagnosticRequest request = DiagnosticRequest::ToEveryEcu(false, {0x09, 0x02}, 0x00);
    const Scripted run = Converse(
        request,
        {"20 7E9#0649020141424300", "30 7E8#1014490201575657", "40 7E8#215A5A5A314A5A33", "45 7E8#2257333836373532"},
        5'000'000);
    EXPECT_EQ(run.sent, (std::vector<std::string>{"0 7DF#0209020000000000", "30 7E0#3000000000000000"}));
    // Answers keep the order they were completed in: 0x7E9's single frame at 20 ms comes before
    // 0x7E8's last frame at 45 ms.
    ASSERT_EQ(request.Answers().size(), 2u);
    EXPECT_EQ(request.Answers()[0].from.id, 0x7E9u);
    EXPECT_EQ(request.Answers()[1].from.id, 0x7E8u);
    EXPECT_TRUE(request.Finished(145'000));  // settled 100 ms after the last answer
    EXPECT_FALSE(request.Finished(144'999));

    // Eight bytes do not fit one frame, so Start sets a fault instead of sending.
    DiagnosticRequest tooLong = DiagnosticRequest::ToEveryEcu(true, Counting(8), 0x00);
    tooLong.Start(0);
    EXPECT_EQ(tooLong.Fault(), "a request to every ECU fits one frame: 7 bytes at most");
}

TEST(DiagnosticRequest, ASuppressedAnswerIsWaitedForBriefly) {
    // Sub-function 0x80 asks the ECU for no positive answer, so the request ends after 500 ms
    // instead of 2 s.
    DiagnosticRequest request(TESTER, ECU, {0x3E, 0x80}, std::nullopt);
    Converse(request, {}, 400'000);
    EXPECT_FALSE(request.Finished(499'999));
    EXPECT_TRUE(request.Finished(500'000));
}

}  // namespace
}  // namespace tovrin
