// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/packet.h"
#include "link/port_error.h"
#include "link/serial_port.h"
#include "sim/virtual_converter.h"
#include "support/can_frames.h"
#include "support/case_name.h"
#include "support/hex.h"
#include "support/process_census.h"
#include "support/pump.h"
#include "support/recording_owner.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using namespace std::chrono_literals;
using test::HoldsThroughout;
using test::PumpUntil;
using test::RecordingOwner;
using test::WaitUntil;

// Passed to every OpenPort; it must come back in owner.portNumbers and as "Port: 3" in error text.
constexpr unsigned PORT = 3;

// The bytes a plan sends when nothing holds its frames back.
Bytes PlannedStream(const sim::TrafficPlan& plan) {
    // Concatenates, for each of plan.count frames, the encoded packet followed by its planned
    // noise bytes.
    Bytes stream;
    for (uint64_t k = 0; k < plan.count; ++k) {
        const Bytes packet = sim::EncodeFrame(sim::PlannedFrame(plan, k), sim::PlannedForm(plan, k));
        const Bytes noise = sim::PlannedNoise(plan, k);
        stream.insert(stream.end(), packet.begin(), packet.end());
        stream.insert(stream.end(), noise.begin(), noise.end());
    }
    return stream;
}

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // A zero timeout makes poll() report only what is readable now, without waiting.
    return poll(&p, 1, 0) == 1;
}

class SerialChannel : public ::testing::Test {
protected:
    void SetUp() override { converter.Start(); }

    // StartMonitor follows OpenPort here; tests that need bytes to wait in the line call OpenPort
    // alone.
    void Open(unsigned baud = 115200) {
        ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), PORT, baud)) << std::strerror(port.LastOpenError());
        port.StartMonitor();
    }

    // A refused request is recorded as a fatal failure against the test.
    void Send(const Bytes& bytes) { ASSERT_TRUE(port.RequestWrite(bytes.data(), bytes.size())); }
    void Send(const SettingsPacket& packet) { Send(Bytes(packet.begin(), packet.end())); }

    // The converter's answer proves that the monitor thread runs, so traffic from now
    // on reaches the owner.
    void AwaitLink(RecordingOwner& who) {
        // The count taken before the query lets the wait tell this query's arrival from earlier
        // ones.
        const uint64_t queries = converter.State().busStateQueries;
        Send(BuildBusStateQuery());
        ASSERT_TRUE(WaitUntil([&] { return converter.State().busStateQueries > queries; }));
        ASSERT_TRUE(PumpUntil(port, [&] { return who.bytes.size() >= SETTINGS_PACKET_SIZE; }));
        // Clearing drops the answer, so each test compares only bytes that arrive after the link
        // is up.
        who.bytes.clear();
    }
    void AwaitLink() { AwaitLink(owner); }

    sim::VirtualConverter converter;
    RecordingOwner owner;
    CSerialPort port;
};

TEST_F(SerialChannel, HostPacketsReachTheConverterWholeAndInOrder) {
    Open();
    const CanFrame sent[] = {
        test::MakeFrame(0x123, FrameFormat::Standard, FrameType::Data, {0x11, 0x22}),
        test::MakeFrame(0x18FF0001, FrameFormat::Extended, FrameType::Remote, {}),
        test::MakeFrame(0x7FF, FrameFormat::Standard, FrameType::Data, {1, 2, 3, 4, 5, 6, 7, 8}),
    };
    // Requests in quick succession, before the monitor thread can have written any.
    for (int round = 0; round < 20; ++round) {
        // Each round sends three data packets and one frame packet, so 20 rounds give the 80
        // frames awaited below.
        for (const CanFrame& f : sent) Send(BuildDataPacket(f));
        Send(BuildFramePacket(sent[round % 3]));
    }
    ASSERT_TRUE(WaitUntil([&] { return converter.State().hostFrames.size() >= 80; }));

    const auto got = converter.State().hostFrames;
    ASSERT_EQ(got.size(), 80u);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        // Within each group of four, slots 0–2 are data packets of sent[0..2] and slot 3 is the
        // frame packet of sent[round % 3], where round is i / 4; for example, i = 7 expects
        // sent[1].
        const bool framePacket = i % 4 == 3;
        const CanFrame& expected = framePacket ? sent[(i / 4) % 3] : sent[i % 4];
        EXPECT_EQ(got[i].form, framePacket ? sim::PacketForm::FramePacket : sim::PacketForm::DataPacket);
        EXPECT_EQ(got[i].frame.id, expected.id);
        EXPECT_EQ(got[i].frame.format, expected.format);
        EXPECT_EQ(got[i].frame.type, expected.type);
        EXPECT_EQ(got[i].frame.length, expected.length);
        EXPECT_EQ(got[i].frame.data, expected.data);
    }
}

TEST_F(SerialChannel, ConverterTrafficReachesTheOwnerByteExact) {
    Open();
    AwaitLink();
    sim::TrafficPlan plan;
    // 3000 raw frames over 7 ids, with mixed formats, mixed packet forms, random data and noise
    // set to 0.1, give a long stream with non-packet bytes mixed in.
    plan.count = 3000;
    plan.raw = true;
    plan.idCount = 7;
    plan.format = sim::IdFormat::Mixed;
    plan.form = sim::FormMix::Mixed;
    plan.data = sim::DataPattern::Random;
    plan.noise = 0.1;
    converter.Generate(plan);
    const Bytes expected = PlannedStream(plan);
    ASSERT_TRUE(PumpUntil(port, [&] { return owner.bytes.size() >= expected.size(); }));
    // Holding the exact size for 50 ms shows that no further bytes follow the expected stream.
    EXPECT_TRUE(HoldsThroughout(port, 50ms, [&] { return owner.bytes.size() == expected.size(); }));
    EXPECT_EQ(owner.bytes, expected);
    EXPECT_EQ(owner.portNumbers, std::vector<long>{PORT});
    EXPECT_TRUE(owner.errors.empty());
}

// The line is emptied when the port opens, not again when its thread starts: bytes
// that arrive in between are the converter's, however late the thread runs.
TEST_F(SerialChannel, BytesArrivingBeforeTheMonitorStartsReachTheOwner) {
    // Without StartMonitor the converter's frames can only wait in the line; WaitGenerated
    // confirms all five were sent before the thread starts.
    ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), PORT, 115200));
    sim::TrafficPlan plan;
    plan.count = 5;
    plan.raw = true;
    converter.Generate(plan);
    ASSERT_TRUE(converter.WaitGenerated(5s));
    port.StartMonitor();
    const Bytes expected = PlannedStream(plan);
    ASSERT_TRUE(PumpUntil(port, [&] { return owner.bytes.size() >= expected.size(); }));
    EXPECT_EQ(owner.bytes, expected);
}

TEST_F(SerialChannel, RequestLongerThanTheOldSlotIsWrittenWhole) {
    Open();
    // 255 ids make a receive-ids packet of over 1024 bytes, checked below, which must still reach
    // the converter in one piece.
    std::vector<uint32_t> ids(255);
    for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = 0x100 + i;
    const Bytes packet = BuildReceiveIdsPacket(ids);
    ASSERT_GT(packet.size(), 1024u);
    Send(packet);
    ASSERT_TRUE(WaitUntil([&] { return converter.State().receiveIds.size() == 255; }));
    EXPECT_EQ(converter.State().receiveIds, ids);
}

TEST_F(SerialChannel, FullTransmitQueueRefusesTheRequestAndSaysSo) {
    // No monitor thread yet, so nothing drains the queue.
    ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), PORT, 115200));
    size_t accepted = 0;
    // The loop stops at the first refusal; the 10000 cap ends it if nothing refuses.
    for (; accepted < 10000; ++accepted) {  // an unbounded queue takes them all
        CanFrame f = test::MakeFrame(0x100, FrameFormat::Standard, FrameType::Data, {});
        f.length = f.carried = 8;
        // Each frame's 8 data bytes carry its sequence number little-endian, so the converter side
        // can check order.
        for (size_t i = 0; i < 8; ++i) f.data[i] = static_cast<uint8_t>(accepted >> (8 * i));
        const Bytes packet = BuildDataPacket(f);
        if (!port.RequestWrite(packet.data(), packet.size())) break;
    }
    // The queue holds whole 13-byte packets up to 64 KiB: 65536 / 13 = 5041 packets, or 65533
    // bytes, and one more would pass the limit.
    EXPECT_EQ(accepted, 64u * 1024 / 13);
    // The refusal reaches the owner as exactly one error, with the caption and wording checked
    // below.
    ASSERT_TRUE(PumpUntil(port, [&] { return !owner.errors.empty(); }));
    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_NE(owner.errors[0].text.find("WARNING:  WriteFile() Failed with the following error: \n"),
              std::string::npos);
    EXPECT_NE(owner.errors[0].text.find("transmit queue is full"), std::string::npos);
    EXPECT_EQ(owner.errors[0].caption, "Application Error");

    // Everything accepted is still written, in order, once the thread runs.
    port.StartMonitor();
    ASSERT_TRUE(WaitUntil([&] { return converter.State().hostFrames.size() >= accepted; }));
    const auto frames = converter.State().hostFrames;
    ASSERT_EQ(frames.size(), accepted);
    for (size_t k = 0; k < frames.size(); ++k) {
        uint64_t n = 0;
        // Reassembles the little-endian counter; frame k must carry k, so nothing accepted was
        // lost or reordered.
        for (size_t i = 0; i < 8; ++i) n |= static_cast<uint64_t>(frames[k].frame.data[i]) << (8 * i);
        ASSERT_EQ(n, k);
    }
}

TEST_F(SerialChannel, OpenAndCloseManyTimesLeavesNoFdOrThread) {
    const size_t fds = test::OpenFdCount();
    const size_t threads = test::ThreadCount();
    const Bytes query = [] {
        const SettingsPacket p = BuildBusStateQuery();
        return Bytes(p.begin(), p.end());
    }();
    // A hundred open, start, write and close cycles run here; every tenth waits for the
    // converter's answer, so some closes happen with delivery already done.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), PORT, 115200)) << i;
        port.StartMonitor();
        ASSERT_TRUE(port.RequestWrite(query.data(), query.size()));
        if (i % 10 == 0) {  // now and then closed with the converter's answer delivered
            const size_t before = owner.bytes.size();
            ASSERT_TRUE(PumpUntil(port, [&] { return owner.bytes.size() > before; })) << i;
        }
        port.ClosePort();
        ASSERT_FALSE(port.IsOpen());
    }
    // One more delivery pass runs after the last close, before the fd and thread counts are
    // compared.
    port.DeliverPending();
    // Threads of earlier tests may still be on their way out, so the counts may end lower.
    EXPECT_TRUE(WaitUntil([&] { return test::OpenFdCount() <= fds && test::ThreadCount() <= threads; }))
        << "fds " << test::OpenFdCount() << " (was " << fds << "), threads " << test::ThreadCount() << " (was "
        << threads << ")";

    // The channel still works after all that.
    Open();
    AwaitLink();
}

// The bytes wait behind the notify fd and the close comes before any delivery; the later
// DeliverPending must hand the owner nothing and leave the fd unreadable.
TEST_F(SerialChannel, BytesNotYetDeliveredAreDroppedByTheClose) {
    Open();
    AwaitLink();
    converter.SendRaw(test::Hex("AA C2 23 01 11 22 55"));
    ASSERT_TRUE(WaitUntil([&] { return Readable(port.NotifyFd()); }));
    port.ClosePort();
    port.DeliverPending();
    EXPECT_TRUE(owner.bytes.empty());
    EXPECT_FALSE(Readable(port.NotifyFd()));
}

TEST_F(SerialChannel, PeerVanishingIsReportedOnceAndTheThreadEndsWithoutSpinning) {
    // The baseline already includes the converter's thread; after Vanish both it and the monitor
    // end, so the count must drop at least one below the baseline.
    const size_t threads = test::ThreadCount();  // the converter's thread is counted already
    Open();
    AwaitLink();
    converter.Vanish();
    ASSERT_TRUE(PumpUntil(port, [&] { return !owner.errors.empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return test::ThreadCount() + 1 <= threads; }));  // monitor and converter gone

    const double cpuBefore = test::CpuSecondsUsed();
    // Over 500 ms the error count must stay at one, and CPU use under 0.25 s shows that nothing is
    // left polling in a loop.
    EXPECT_TRUE(HoldsThroughout(port, 500ms, [&] { return owner.errors.size() == 1; }));  // reported once
    EXPECT_LT(test::CpuSecondsUsed() - cpuBefore, 0.25);

    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_EQ(owner.errors[0].text,
              "WARNING:  ReadFile() Failed with the following error: \nInput/output error: the device is gone "
              "(unplugged?). Press Close, reconnect the converter and press Open.\nPort: 3\n");
    EXPECT_EQ(owner.errors[0].caption, "Application Error");
    // The channel stays open after the error until the owner closes it, but refuses writes in the
    // meantime.
    EXPECT_TRUE(port.IsOpen());
    const Bytes packet = test::Hex("AA C0 23 01 55");
    EXPECT_FALSE(port.RequestWrite(packet.data(), packet.size()));
    port.ClosePort();
}

TEST_F(SerialChannel, OwnerMayDeliverAgainFromInsideAHandler) {
    struct NestingOwner : RecordingOwner {
        CSerialPort* port = nullptr;
        void OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) override {
            RecordingOwner::OnRxByte(byte, portNumber, arrivalMicros);
            // DeliverPending re-enters from inside OnRxByte every third byte; the bytes must still
            // arrive once each and in order.
            if (bytes.size() % 3 == 0) port->DeliverPending();  // a modal loop inside a handler does this
        }
    } nesting;
    nesting.port = &port;
    ASSERT_TRUE(port.OpenPort(&nesting, converter.DevicePath(), PORT, 115200));
    port.StartMonitor();
    AwaitLink(nesting);
    sim::TrafficPlan plan;
    plan.count = 500;
    plan.raw = true;
    converter.Generate(plan);
    const Bytes expected = PlannedStream(plan);
    ASSERT_TRUE(PumpUntil(port, [&] { return nesting.bytes.size() >= expected.size(); }));
    EXPECT_EQ(nesting.bytes, expected);
}

TEST_F(SerialChannel, OwnerMayCloseFromInsideAHandler) {
    struct ClosingOwner : RecordingOwner {
        CSerialPort* port = nullptr;
        void OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) override {
            RecordingOwner::OnRxByte(byte, portNumber, arrivalMicros);
            // Closing on the first byte must stop delivery at once: the 50 ms hold below shows
            // that no second byte arrives.
            port->ClosePort();
        }
    } closing;
    closing.port = &port;
    ASSERT_TRUE(port.OpenPort(&closing, converter.DevicePath(), PORT, 115200));
    port.StartMonitor();
    Send(BuildBusStateQuery());
    ASSERT_TRUE(PumpUntil(port, [&] { return !closing.bytes.empty(); }));
    EXPECT_TRUE(HoldsThroughout(port, 50ms, [&] { return closing.bytes.size() == 1; }));
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPortOpen, MissingDeviceFailsAndTellsWhyWithoutAReport) {
    RecordingOwner owner;
    CSerialPort port;
    // A missing path fails with ENOENT, and /dev/null, which is not a terminal, fails with ENOTTY;
    // neither failure reaches the owner as an error, and a write on the unopened port is refused.
    EXPECT_FALSE(port.OpenPort(&owner, "/dev/tovrin-no-such-port", 9, 115200));
    EXPECT_EQ(port.LastOpenError(), ENOENT);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.OpenPort(&owner, "/dev/null", 9, 115200));
    EXPECT_EQ(port.LastOpenError(), ENOTTY);
    EXPECT_TRUE(HoldsThroughout(port, 20ms, [&] { return owner.errors.empty(); }));
    EXPECT_FALSE(port.RequestWrite(nullptr, 0));
}

TEST(SerialPortOpen, ChannelNeverOpenedIsDestroyedAtOnce) {
    const size_t threads = test::ThreadCount();
    { CSerialPort port; }
    EXPECT_EQ(test::ThreadCount(), threads);
}

class LineRate : public ::testing::TestWithParam<unsigned> {};

// Each rate, including non-standard ones such as 250000 and 1228800, must be what the converter
// reports as the host line speed, with no error raised.
TEST_P(LineRate, IsSetOnTheLine) {
    sim::VirtualConverter converter;
    RecordingOwner owner;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), PORT, GetParam()));
    EXPECT_EQ(converter.HostLineSpeed(), GetParam());
    EXPECT_TRUE(HoldsThroughout(port, 10ms, [&] { return owner.errors.empty(); }));
}

// Names each case by its rate, e.g. Baud9600.
INSTANTIATE_TEST_SUITE_P(Rates, LineRate,
                         ::testing::Values(9600u, 19200u, 38400u, 115200u, 1228800u, 2000000u, 250000u),
                         [](const auto& info) { return "Baud" + std::to_string(info.param); });

// One refused set of line settings and the text the error box gives for it: the rate, then data
// bits, parity letter and stop bits.
struct BadLine {
    const char* name;
    unsigned baud;
    char parity;
    int dataBits;
    int stopBits;
    const char* refused;  // as the box words the refused settings
};

class BadLineSettings : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineSettings, AreReportedTheOpenHoldsAndTheOldRateStays) {
    sim::VirtualConverter converter;
    RecordingOwner owner;
    CSerialPort port;
    // The open at 19200 followed by a close sets the rate that must still hold after the bad
    // settings are refused.
    ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), 12, 19200));
    port.ClosePort();
    const BadLine& bad = GetParam();
    // The open with bad settings still succeeds; the refusal comes as an error that the owner
    // receives by pumping.
    ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), 12, bad.baud, bad.parity, bad.dataBits, bad.stopBits));
    ASSERT_TRUE(PumpUntil(port, [&] { return !owner.errors.empty(); }));
    EXPECT_EQ(owner.errors[0].text, std::string("WARNING:  BuildCommDCB() Failed with the following error: \n"
                                                "Invalid argument: ") +
                                        bad.refused +
                                        " cannot be set. The line runs raw at 19200 baud, 8N1.\nPort: 12\n");
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(converter.HostLineSpeed(), 19200u);
}

INSTANTIATE_TEST_SUITE_P(Settings, BadLineSettings,
                         ::testing::Values(BadLine{"RateZero", 0, 'N', 8, 1, "0 baud, 8N1"},
                                           BadLine{"Parity", 115200, 'X', 8, 1, "115200 baud, 8X1"},
                                           BadLine{"DataBits", 115200, 'N', 9, 1, "115200 baud, 9N1"},
                                           BadLine{"StopBits", 115200, 'N', 8, 3, "115200 baud, 8N3"}),
                         test::CaseName());

// Another user of the machine tries the port: refused while it is open, let in at once
// after the close even though the old monitor thread may still hold its fd.
TEST(SerialPortOpen, PortIsExclusiveUntilClosed) {
    // Switching to another user with setuid needs root; without it the test is skipped.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    sim::VirtualConverter converter;
    converter.Start();
    // Mode 0666 lets the other user past file permissions, so only the channel's exclusivity can
    // refuse it.
    chmod(converter.DevicePath().c_str(), 0666);
    auto otherUserCanOpen = [&] {
        // The child's exit status tells the parent what happened: 0 means it opened, 1 EBUSY, 2
        // setuid failed and 3 another error; -1 means it did not exit normally.
        const pid_t child = fork();
        if (child == 0) {
            if (setuid(65534) != 0) _exit(2);
            const int fd = open(converter.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            _exit(fd >= 0 ? 0 : (errno == EBUSY ? 1 : 3));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    RecordingOwner owner;
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(&owner, converter.DevicePath(), PORT, 115200));
    port.StartMonitor();
    // While the port is open the other user gets EBUSY; right after ClosePort the same open
    // succeeds.
    EXPECT_EQ(otherUserCanOpen(), 1);
    port.ClosePort();
    EXPECT_EQ(otherUserCanOpen(), 0);
}

}  // namespace
}  // namespace tovrin
