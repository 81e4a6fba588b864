// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "link/serial_port.h"

namespace tovrin::test {

// Generous: tests run under sanitizers on a loaded two-core machine.
constexpr std::chrono::milliseconds PUMP_TIMEOUT{20000};

// Plays the owner's thread: waits on the channel's notify fd and delivers until `done`
// holds. False when it still does not hold after `timeout`.
bool PumpUntil(CSerialPort& port, const std::function<bool()>& done, std::chrono::milliseconds timeout = PUMP_TIMEOUT);

// One round of a wait: delivers what the channel has within `wait`.
void PumpOnce(CSerialPort& port, std::chrono::milliseconds wait);

// Waits, without delivering anything, until `done` holds.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = PUMP_TIMEOUT);

// For proving that something does NOT happen, the one place a test waits a fixed time:
// runs `step` (one round of delivery) for `span` and fails at the first moment `holds`
// is false. Keep `span` as short as the absence it proves allows.
::testing::AssertionResult HoldsThroughout(std::chrono::milliseconds span, const std::function<bool()>& holds,
                                           const std::function<void()>& step);

// The same, delivering what arrives on the channel meanwhile.
::testing::AssertionResult HoldsThroughout(CSerialPort& port, std::chrono::milliseconds span,
                                           const std::function<bool()>& holds);

}  // namespace tovrin::test
