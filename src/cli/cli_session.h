// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "app/port_target.h"
#include "cli/interrupt_signal.h"
#include "cli/port_choice.h"
#include "link/assembler.h"
#include "link/serial_port.h"

namespace tovrin::cli {

// One open port for one command, driven from the main thread as the window drives
// its own: the main thread owns the channel, waits on its notify fd and delivers.
class CliSession final : private SerialPortOwner {
public:
    using Clock = std::chrono::steady_clock;

    // Received packets go to the sink; with none they are dropped. Throws
    // CommandFailure when the port cannot be opened.
    CliSession(const PortChoice& port, RxSink* sink);
    ~CliSession() override;
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Queues the packet as soon as the transmit queue has room for it.
    void Send(std::span<const uint8_t> packet);
    // Bytes Send takes now without waiting.
    size_t SendRoom() const;
    // Returns once every byte sent has been written to the port.
    void FinishWrites();
    // Bytes sent and not yet written to the port.
    size_t PendingWriteBytes() const { return m_port.PendingWriteBytes(); }

    enum class PumpEnd { Done, TimedOut, Interrupted };
    // Delivers what arrives until done() holds, the deadline passes or the interrupt
    // fires; what was read before the interrupt is delivered first. A port error ends it
    // with CommandFailure.
    PumpEnd PumpUntil(const std::function<bool()>& done, Clock::time_point deadline,
                      const InterruptSignal* interrupt = nullptr);

    // For a command that waits on more than the port: readable when something
    // arrived; DeliverReady() then hands it to the sink, or throws CommandFailure for a
    // port error.
    int NotifyFd() const { return m_port.NotifyFd(); }
    void DeliverReady();

    // Every byte delivered so far, packet or not.
    uint64_t BytesReceived() const { return m_bytesReceived; }
    // When the byte delivered last was read from the line: a packet's time is its last byte's.
    int64_t ArrivalMicros() const { return m_arrivalMicros; }

private:
    void OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) override;
    void OnPortError(const std::string& text, const std::string& caption) override;

    void WaitOnce(std::chrono::milliseconds timeout, const InterruptSignal* interrupt);
    void WaitForWrites(size_t pendingAtMost);

    std::string m_path;
    RxSink* m_sink;
    RxAssembler m_assembler;
    std::string m_error;
    uint64_t m_bytesReceived = 0;
    int64_t m_arrivalMicros = 0;
    PortTarget m_target;  // outlives the port: it may run the converter behind it
    CSerialPort m_port;
};

// Opens the port, sends the packet, and returns once it has been written.
void SendPacket(const PortChoice& port, std::span<const uint8_t> packet);

}  // namespace tovrin::cli
