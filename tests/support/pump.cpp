// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pump.h"

#include <poll.h>

#include <thread>

namespace tovrin::test {
namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

// Delivers only when poll reports the notify fd readable within `wait`. A timeout or a poll error
// leaves everything pending for a later call.
void PumpOnce(CSerialPort& port, std::chrono::milliseconds wait) {
    pollfd fd{port.NotifyFd(), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) > 0) port.DeliverPending();
}

// `done` is tested before each round, so a condition that already holds returns at once without
// pumping. Rounds of 20 ms bound how late the final check can come after `timeout`.
bool PumpUntil(CSerialPort& port, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) return false;
        PumpOnce(port, std::chrono::milliseconds(20));
    }
    return true;
}

// Checks `done` every 5 ms on the caller's thread and delivers nothing, so only another thread can
// make it true.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

::testing::AssertionResult HoldsThroughout(std::chrono::milliseconds span, const std::function<bool()>& holds,
                                           const std::function<void()>& step) {
    // `holds` is checked before every step and once more after the span. The step runs at least
    // once, even for a zero span.
    const auto start = Clock::now();
    const auto end = start + span;
    do {
        if (!holds())
            return ::testing::AssertionFailure()
                   << "stopped holding after "
                   << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() << " of "
                   << span.count() << " ms";
        step();
    } while (Clock::now() < end);
    // This last check catches a break caused by the final step.
    if (!holds()) return ::testing::AssertionFailure() << "stopped holding at the end of " << span.count() << " ms";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HoldsThroughout(CSerialPort& port, std::chrono::milliseconds span,
                                           const std::function<bool()>& holds) {
    // Rounds of 5 ms, finer than PumpUntil's 20, so a break shows up soon after the delivery that
    // caused it.
    return HoldsThroughout(span, holds, [&] { PumpOnce(port, std::chrono::milliseconds(5)); });
}

}  // namespace tovrin::test
