// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_session.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/cli_error.h"
#include "link/port_error.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;

// Kept well below the transmit queue's capacity, so a request is never refused.
constexpr size_t SEND_WINDOW = 16 * 1024;
// A port that takes no byte for this long is stuck (flow control, a full line).
constexpr auto WRITE_STALL_LIMIT = 5s;
// The step by which write waits recheck the pending byte count.
constexpr auto WRITE_POLL = 2ms;
// Caps each poll, so the deadline and the interrupt are looked at again at least once a second.
constexpr auto LONGEST_WAIT = 1000ms;

// The channel's error box text on one line.
std::string OneLine(const std::string& text) {
    // Collapses each run of whitespace into one space and drops leading and trailing space: "
    // a\n\nb " becomes "a b".
    std::string line;
    for (const char c : text) {
        const bool space = c == '\n' || c == '\r' || c == ' ' || c == '\t';
        if (!space)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

CliSession::CliSession(const PortChoice& port, RxSink* sink)
    : m_path(port.path), m_sink(sink), m_target(PreparePort(port.path)) {
    // A non-empty refusal from PreparePort stops the open before the port is touched.
    if (!m_target.refusal.empty()) throw CommandFailure("cannot open " + port.path + ": " + m_target.refusal);
    if (!m_port.OpenPort(this, m_target.devicePath, m_target.portNumber, port.baud))
        throw CommandFailure("cannot open " +
                             OpenFailureText(m_target.devicePath, m_port.LastOpenError(), m_port.LastOpenHolder()));
    // The monitor runs from here until ClosePort in the destructor.
    m_port.StartMonitor();
}

CliSession::~CliSession() { m_port.ClosePort(); }

void CliSession::Send(std::span<const uint8_t> packet) {
    // Waits until the packet fits in the window: a 1000-byte packet waits for at most 15384
    // pending bytes, and a packet larger than the window waits for none.
    WaitForWrites(SEND_WINDOW - std::min(packet.size(), SEND_WINDOW));
    if (!m_port.RequestWrite(packet.data(), packet.size())) {
        // A zero-timeout poll that delivers any pending report, so a recorded channel error is
        // thrown in place of the generic message.
        WaitOnce(0ms, nullptr);  // the channel's report, if it made one, says more
        throw CommandFailure(m_path + ": the port takes no more bytes");
    }
}

// Zero when pending bytes reach or pass the window.
size_t CliSession::SendRoom() const {
    const size_t pending = m_port.PendingWriteBytes();
    return pending >= SEND_WINDOW ? 0 : SEND_WINDOW - pending;
}

void CliSession::FinishWrites() { WaitForWrites(0); }

CliSession::PumpEnd CliSession::PumpUntil(const std::function<bool()>& done, Clock::time_point deadline,
                                          const InterruptSignal* interrupt) {
    for (;;) {
        // done is tested first, so a condition already met returns Done without waiting.
        if (done()) return PumpEnd::Done;
        if (interrupt && interrupt->Raised()) {
            // What the port's thread has read is the user's too: it came before Ctrl+C.
            DeliverReady();
            return done() ? PumpEnd::Done : PumpEnd::Interrupted;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return PumpEnd::TimedOut;
        // Rounding up keeps a remainder under a millisecond from becoming a zero-timeout poll that
        // spins.
        WaitOnce(std::min<std::chrono::milliseconds>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now),
                                                     LONGEST_WAIT),
                 interrupt);
    }
}

// Without a sink, bytes are only counted and timed, never assembled.
void CliSession::OnRxByte(uint8_t byte, long, int64_t arrivalMicros) {
    ++m_bytesReceived;
    m_arrivalMicros = arrivalMicros;
    if (m_sink) m_assembler.Feed(byte, *m_sink);
}

// The channel's text for a vanished device speaks of the window's buttons.
void CliSession::OnPortError(const std::string& text, const std::string&) {
    // Only the first error is kept; later reports are dropped.
    if (!m_error.empty()) return;
    m_error = m_path + ": " +
              (m_port.LineGone() ? "the device is gone (unplugged?); reconnect the converter and run the command again"
                                 : OneLine(text));
}

void CliSession::WaitOnce(std::chrono::milliseconds timeout, const InterruptSignal* interrupt) {
    // poll ignores a negative descriptor, so without an interrupt only the port's notify
    // descriptor is watched.
    pollfd fds[] = {{m_port.NotifyFd(), POLLIN, 0}, {interrupt ? interrupt->fd() : -1, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(timeout.count()));
    // A signal that breaks poll counts as an ordinary wakeup.
    if (ready < 0 && errno != EINTR) throw CommandFailure(std::string("poll: ") + std::strerror(errno));
    if (ready > 0 && fds[0].revents) m_port.DeliverPending();
    // Errors recorded through OnPortError during delivery surface here as a CommandFailure.
    if (!m_error.empty()) throw CommandFailure(m_error);
}

void CliSession::DeliverReady() {
    m_port.DeliverPending();
    if (!m_error.empty()) throw CommandFailure(m_error);
}

// The stall clock restarts whenever the pending count falls, so only five seconds with no progress
// at all fails.
void CliSession::WaitForWrites(size_t pendingAtMost) {
    size_t pending = m_port.PendingWriteBytes();
    Clock::time_point progress = Clock::now();
    while (pending > pendingAtMost) {
        WaitOnce(WRITE_POLL, nullptr);
        const size_t now = m_port.PendingWriteBytes();
        if (now < pending)
            progress = Clock::now();
        else if (Clock::now() - progress > WRITE_STALL_LIMIT)
            throw CommandFailure(m_path + ": the port takes no bytes");
        pending = now;
    }
}

// No sink, so replies are ignored; FinishWrites lets every byte leave before the destructor closes
// the port.
void SendPacket(const PortChoice& port, std::span<const uint8_t> packet) {
    CliSession session(port, nullptr);
    session.Send(packet);
    session.FinishWrites();
}

}  // namespace tovrin::cli
