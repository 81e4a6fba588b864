// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/assembler.h"
#include "link/serial_port.h"
#include "sim/virtual_converter.h"
#include "support/hex.h"
#include "support/pump.h"
#include "support/recording_owner.h"
#include "support/recording_sink.h"

namespace tovrin::sim {
namespace {

using namespace std::chrono_literals;
using test::HoldsThroughout;
using test::PumpUntil;
using test::WaitUntil;

// A host: the channel, with every byte taken through the assembler.
struct Host : CSerialPort::Owner {
    // Each byte is handed straight to the assembler, which writes the decoded events as text into
    // `sink`.
    void OnRxByte(uint8_t byte, long, int64_t) override { assembler.Feed(byte, sink); }
    void OnPortError(const std::string& text, const std::string&) override { errors.push_back(text); }

    // ASSERT_TRUE here returns only from Open. The calling test goes on, and its failure is still
    // recorded.
    void Open(const std::string& device, unsigned baud) {
        ASSERT_TRUE(port.OpenPort(this, device, 1, baud));
        port.StartMonitor();
    }
    void Send(const Bytes& bytes) { ASSERT_TRUE(port.RequestWrite(bytes.data(), bytes.size())); }
    void Send(const SettingsPacket& p) { Send(Bytes(p.begin(), p.end())); }
    // Events whose text starts so: "frame ", "bus state ", "answer offer ".
    size_t Count(const std::string& kind) const {
        return static_cast<size_t>(std::count_if(sink.events.begin(), sink.events.end(),
                                                 [&](const std::string& e) { return e.starts_with(kind); }));
    }
    // True once a bus-state query is answered: the line works both ways.
    bool Linked() {
        const size_t before = Count("bus state ");
        Send(BuildBusStateQuery());
        return PumpUntil(
            port, [&] { return Count("bus state ") > before; }, 3s);
    }

    // The assembler keeps partial packets between calls, so it must live as long as the port does.
    RxAssembler assembler;
    test::RecordingSink sink;
    std::vector<std::string> errors;
    CSerialPort port;
};

class ConverterOnTheLine : public ::testing::Test {
protected:
    // The bus-state answer that proves the link would otherwise be the first recorded event.
    // Clearing the events starts each test from nothing.
    void SetUp() override {
        converter.Start();
        host.Open(converter.DevicePath(), 115200);
        ASSERT_TRUE(host.Linked());
        host.sink.events.clear();
    }

    VirtualConverter converter;
    Host host;
};

// Forty frames cycling over 0x100 to 0x103 give 10 frames per identifier. The ID list admits 0x101
// to 0x103. The start packet's filter 0x100 with mask 0x7FE ignores bit 0, so it admits 0x100 and
// 0x101. Only 0x101 passes both, so 10 frames arrive and 30 are filtered. For the first 100 ms
// nothing may be generated, because no start has been sent yet.
TEST_F(ConverterOnTheLine, TrafficWaitsForTheStartAndPassesTheFilters) {
    TrafficPlan plan;
    plan.count = 40;
    plan.firstId = 0x100;
    plan.idCount = 4;  // 0x100 .. 0x103
    converter.Generate(plan);
    EXPECT_TRUE(
        HoldsThroughout(host.port, 100ms, [&] { return host.sink.events.empty() && converter.Generated() == 0; }));

    const uint32_t ids[] = {0x101, 0x102, 0x103};
    host.Send(BuildReceiveIdsPacket(ids));
    host.Send(BuildStartPacket(3, {FrameFormat::Standard, 0x100, 0x7FE, 0, false}));  // 0x100 and 0x101
    ASSERT_TRUE(converter.WaitGenerated(20s));
    ASSERT_TRUE(PumpUntil(host.port, [&] { return host.sink.events.size() >= 10; }));
    // Holding for 50 ms at exactly 10 events shows that no frame from the other identifiers
    // arrives late.
    EXPECT_TRUE(HoldsThroughout(host.port, 50ms, [&] { return host.sink.events.size() == 10; }));
    EXPECT_EQ(converter.Generated(), 10u);
    EXPECT_EQ(converter.Filtered(), 30u);
    ASSERT_EQ(host.sink.events.size(), 10u);
    for (const std::string& e : host.sink.events) EXPECT_TRUE(e.starts_with("frame std data 101 [")) << e;
}

// The data packet and the frame packet both come back as the same extended frame. Only the frame
// packet also yields an answer offer, whose hex text is built from the bytes of the packet sent.
TEST_F(ConverterOnTheLine, LoopBackModeReturnsTheHostFrames) {
    host.Send(BuildStartPacket(1, {FrameFormat::Extended, 0, 0, 1, false}));
    CanFrame frame;
    frame.id = 0x18FF0001;
    frame.format = FrameFormat::Extended;
    frame.length = 1;
    frame.data[0] = 0x5A;
    host.Send(BuildDataPacket(frame));
    host.Send(BuildFramePacket(frame));
    // The frame packet comes back as one: its frame and then its offer.
    const SettingsPacket framePacket = BuildFramePacket(frame);
    const std::string offer = "answer offer " + test::ToHex(Bytes(framePacket.begin(), framePacket.end()));
    ASSERT_TRUE(PumpUntil(host.port, [&] { return host.Count("answer offer ") == 1; }));
    EXPECT_EQ(host.sink.events,
              (std::vector<std::string>{"frame ext data 18FF0001 [1] 5A", "frame ext data 18FF0001 [1] 5A", offer}));
    EXPECT_EQ(converter.State().hostFrames.size(), 2u);
}

// After the change, a query at the old 115200 rate must go unanswered. Reopening at 1228800 must
// get an answer.
TEST_F(ConverterOnTheLine, NewComBaudRateNeedsTheHostToReopenAtIt) {
    host.Send(BuildComBaudPacket(1));  // 1228800
    ASSERT_TRUE(WaitUntil([&] { return converter.LineSpeed() == 1228800u; }));
    EXPECT_EQ(converter.State().comBaudCode, 1);
    EXPECT_FALSE(host.Linked()) << "the old rate still got through";

    host.port.ClosePort();
    host.Open(converter.DevicePath(), 1228800);
    EXPECT_TRUE(host.Linked());
}

// The counters set on the converter appear in hex in the answer: 200 becomes C8, 7 becomes 07, the
// three flags become 01 00 01, and 5 becomes 05. The answer is checked as the next-to-last event.
TEST_F(ConverterOnTheLine, BusStateAnswerCarriesTheConverterCounters) {
    converter.SetErrors({200, 7, true, false, true, 5});
    ASSERT_TRUE(host.Linked());
    ASSERT_EQ(host.Count("bus state "), 1u);
    EXPECT_EQ(host.sink.events.end()[-2], "bus state C8 07 01 00 01 05");
}

}  // namespace
}  // namespace tovrin::sim
