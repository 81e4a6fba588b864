// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

namespace tovrin {

// Whoever opened the channel. It receives everything on its own thread, inside
// CSerialPort::DeliverPending().
struct SerialPortOwner {
    virtual ~SerialPortOwner() = default;
    // One call per byte, in arrival order, with the time its read took it from the line.
    virtual void OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) = 0;
    // The error box contents; the owner shows it, never the channel.
    virtual void OnPortError(const std::string& text, const std::string& caption) = 0;
};

}  // namespace tovrin
