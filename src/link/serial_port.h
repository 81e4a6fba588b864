// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "link/arrival_clock.h"
#include "link/port_lock.h"
#include "link/rx_mailbox.h"
#include "link/serial_owner.h"

namespace tovrin {

class SerialSession;

// The only path to the converter: opens a serial device, runs one monitor thread per
// open port, and hands received bytes and error reports to its owner on the owner's
// thread. The owner never waits on the monitor thread.
class CSerialPort {
public:
    using Owner = SerialPortOwner;

    // The clock stamps every chunk as its read takes it from the line.
    explicit CSerialPort(MicrosClock arrivalClock = SystemEpochMicros);
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // False when the device cannot be opened (LastOpenError tells why, and for EBUSY
    // LastOpenHolder who has it); a later step that fails is reported to the owner and
    // the open still counts.
    bool OpenPort(Owner* owner, const std::string& devicePath, unsigned portNumber, unsigned baud, char parity = 'N',
                  int dataBits = 8, int stopBits = 1);
    void StartMonitor();
    void ClosePort();
    bool IsOpen() const;
    // The open device hung up (unplugged): nothing more comes or goes until it is reopened.
    bool LineGone() const;
    int LastOpenError() const { return m_lastOpenError; }  // errno of the last failed open, 0 after a good one
    const std::optional<LockHolder>& LastOpenHolder() const { return m_lastOpenHolder; }

    // Queued whole, written in order. False when the port is not open, its line is gone,
    // or the transmit queue has no room (then the owner gets a report).
    bool RequestWrite(const uint8_t* bytes, size_t length);
    // The same for a frame of a run; no room means the line is slower than the run,
    // which the owner tells in its own words, so no report is made.
    bool RequestRunWrite(const uint8_t* bytes, size_t length);
    // Run requests the line has not begun are dropped: nothing of a stopped run goes out.
    void DiscardRunWrites();
    // Bytes of a run that may wait for the line: about 250 ms of it at its rate.
    size_t RunWriteCapacity() const;
    // Bytes handed to RequestWrite that the monitor thread has not written yet: a
    // program that ends after sending waits for 0 before it closes the port.
    size_t PendingWriteBytes() const;

    // Readable while bytes or reports wait for the owner; the same fd for the object's life.
    int NotifyFd() const;
    // Owner's thread: hands waiting bytes to Owner::OnRxByte one at a time, and the
    // reports in their place among them. Safe to re-enter from inside a handler.
    void DeliverPending();
    unsigned PortNumber() const { return m_portNumber; }

private:
    void DeliverFront();
    // Open, its monitor still running and the device not hung up.
    bool Writable() const;

    const MicrosClock m_arrivalClock;
    std::shared_ptr<RxMailbox> m_mailbox;
    std::shared_ptr<SerialSession> m_session;
    std::deque<Delivery> m_delivering;  // owner's thread only
    unsigned m_portNumber = 0;
    int m_lastOpenError = 0;
    std::optional<LockHolder> m_lastOpenHolder;
    PortLock m_lock;
};

}  // namespace tovrin
