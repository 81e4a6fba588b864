// SPDX-License-Identifier: GPL-3.0-or-later
// Receive throughput: a virtual converter sends frames as fast as the pseudo-terminal
// takes them; the serial channel hands every byte to the assembler on this thread.
// Frames carry their number, so a gap shows as lost frames.
#include <poll.h>

#include <chrono>
#include <cstdio>

#include "link/assembler.h"
#include "link/serial_port.h"
#include "sim/virtual_converter.h"

namespace {

using namespace tovrin;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The number is read from the eight data bytes, low byte first.
uint64_t FrameNumber(const CanFrame& frame) {
    uint64_t n = 0;
    for (size_t i = 0; i < 8; ++i) n |= static_cast<uint64_t>(frame.data[i]) << (8 * i);
    return n;
}

// The receiver is both the port's owner and the assembler's sink. Bytes, frames and reports all
// arrive on whichever thread calls DeliverPending, which here is main's thread.
class CountingReceiver : public CSerialPort::Owner, public RxSink {
public:
    void OnRxByte(uint8_t byte, long, int64_t) override {
        ++bytes;
        // The assembler calls back OnFrame or OnBusStateReport on this object as frames complete.
        m_assembler.Feed(byte, *this);
    }
    void OnPortError(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "%s", text.c_str());
        failed = true;
    }
    void OnFrame(const CanFrame& frame) override { Count(frame); }
    void OnBusStateReport(const BusStateReport&) override { linked = true; }

    uint64_t bytes = 0;
    uint64_t frames = 0;
    uint64_t lost = 0;
    bool linked = false;
    bool failed = false;

private:
    void Count(const CanFrame& frame) {
        const uint64_t n = FrameNumber(frame);
        // A jump forward counts the skipped numbers as lost. For example, with m_next 5 and n 8,
        // three frames are lost and the next expected number is 9.
        lost += n > m_next ? n - m_next : 0;
        // A number at or below the expected one counts once. Expectation then restarts from that
        // number.
        lost += n < m_next ? 1 : 0;  // out of order or repeated
        m_next = n + 1;
        ++frames;
    }

    RxAssembler m_assembler;
    uint64_t m_next = 0;
};

template <typename Done>
void Pump(CSerialPort& port, Done done) {
    while (!done()) {
        pollfd fd{port.NotifyFd(), POLLIN, 0};
        // The 100 ms timeout re-checks `done` even when no data arrive.
        if (poll(&fd, 1, 100) > 0) port.DeliverPending();
    }
}

}  // namespace

int main() {
    sim::VirtualConverter converter;
    converter.Start();
    CountingReceiver receiver;
    CSerialPort port;
    if (!port.OpenPort(&receiver, converter.DevicePath(), 1, 2000000)) {
        std::perror("open");
        return 1;
    }
    port.StartMonitor();

    // The answer to a query shows the monitor thread runs: nothing sent from now on is purged.
    const SettingsPacket query = BuildBusStateQuery();
    port.RequestWrite(query.data(), query.size());
    const auto linkDeadline = Clock::now() + 10s;
    Pump(port, [&] { return receiver.linked || Clock::now() > linkDeadline; });
    if (!receiver.linked) {
        std::fprintf(stderr, "no answer from the converter\n");
        return 1;
    }

    sim::TrafficPlan plan;
    plan.raw = true;
    plan.form = sim::FormMix::Mixed;
    plan.idCount = 16;
    converter.Generate(plan);

    // The byte count from before the plan starts is subtracted, so bytes from the query's answer
    // stay out of the rates.
    const uint64_t bytesBefore = receiver.bytes;
    const auto start = Clock::now();
    Pump(port, [&] { return receiver.failed || Clock::now() - start >= 3s; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The port is closed before the converter stops, so the converter's end is not reported as a
    // port error during the count.
    port.ClosePort();
    converter.Stop();

    std::printf("seconds=%.2f bytes=%llu frames=%llu\n", seconds,
                static_cast<unsigned long long>(receiver.bytes - bytesBefore),
                static_cast<unsigned long long>(receiver.frames));
    std::printf("bytes_per_s=%.0f frames_per_s=%.0f lost=%llu\n",
                static_cast<double>(receiver.bytes - bytesBefore) / seconds,
                static_cast<double>(receiver.frames) / seconds, static_cast<unsigned long long>(receiver.lost));
    // Only a port error fails the run; lost frames are printed but do not change the status.
    return receiver.failed ? 1 : 0;
}
