// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "link/line_settings.h"
#include "link/line_speed.h"
#include "link/port_error.h"
#include "link/serial_session.h"

namespace tovrin {
namespace {

// The device opened for our use alone, claimed in the ways other serial programs
// honour; -1 with errno set when it cannot be (EBUSY: `holder` says who has it).
int OpenClaimed(const std::string& devicePath, PortLock& lock, std::optional<LockHolder>& holder) {
    // Any live holder named by the lock file, this process included, refuses the device before
    // open() is called.
    holder = LockFileHolder(devicePath);
    if (holder) {
        errno = EBUSY;
        return -1;
    }
    const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int error = 0;
    // A device that is not a terminal is refused before any lock is taken.
    if (!isatty(fd)) {
        error = ENOTTY;
    } else if (!lock.Take(fd, devicePath)) {
        holder = lock.Holder();
        error = EBUSY;
    } else if (ioctl(fd, TIOCEXCL) != 0) {  // only now: a refused open leaves the holder's terminal as it was
        error = errno;
        lock.Release();
    }
    if (error == 0) return fd;
    close(fd);
    // errno is set after close() so the caller sees the cause of the failure, not close()'s.
    errno = error;
    return -1;
}

}  // namespace

CSerialPort::CSerialPort(MicrosClock arrivalClock)
    : m_arrivalClock(arrivalClock), m_mailbox(std::make_shared<RxMailbox>()) {}

CSerialPort::~CSerialPort() { ClosePort(); }

bool CSerialPort::OpenPort(Owner* owner, const std::string& devicePath, unsigned portNumber, unsigned baud, char parity,
                           int dataBits, int stopBits) {
    ClosePort();
    m_portNumber = portNumber;
    // The holder is reset on every open, so LastOpenHolder only describes the latest attempt.
    m_lastOpenHolder.reset();
    if (!owner || !m_mailbox->valid()) {
        m_lastOpenError = EINVAL;
        return false;
    }
    const int fd = OpenClaimed(devicePath, m_lock, m_lastOpenHolder);
    // On success the session takes the fd, and destroying the session closes it. When fd is
    // negative, m_session is still null after ClosePort, and errno comes from OpenClaimed.
    if (fd >= 0) m_session = SerialSession::Create(fd, *owner, portNumber, m_mailbox, m_arrivalClock);
    if (!m_session) {
        m_lastOpenError = errno;
        m_lock.Release();
        return false;
    }
    m_lastOpenError = 0;

    // A failed line setting becomes a report that reaches the owner at the next DeliverPending.
    // The open still returns true.
    if (auto failure = ApplyLineSettings(fd, {baud, parity, dataBits, stopBits}))
        m_mailbox->PushReport(*owner, MakePortError(failure->operation, failure->text, portNumber));
    // The session gets the speed the device reports, or the requested baud when it cannot be read
    // back.
    m_session->SetLineRate(ReadLineSpeed(fd).value_or(baud));
    // Both directions are flushed before the monitor starts, so only bytes received after the open
    // reach the owner.
    tcflush(fd, TCIOFLUSH);
    return true;
}

void CSerialPort::StartMonitor() {
    if (!m_session) return;
    try {
        // The thread holds its own reference to the session, so the session lives until RunMonitor
        // returns, even after ClosePort. The thread is never joined.
        std::thread([session = m_session] { session->RunMonitor(); }).detach();
    } catch (const std::system_error& e) {  // out of threads: the port stays open but deaf
        m_session->Report("CreateThread()", e.code().value());
    }
}

void CSerialPort::ClosePort() {
    if (!m_session) return;
    // The order matters. Queued run frames are dropped first, then Stop drops the mailbox's chunks
    // and wakes the thread. Last, chunks already taken into m_delivering are removed, so no byte
    // of this session reaches the owner after the close.
    m_session->DiscardRunWrites();
    m_session->Stop();
    m_lock.Release();
    DropChunksOf(m_delivering, *m_session);
    m_session.reset();
}

bool CSerialPort::IsOpen() const { return m_session != nullptr; }

bool CSerialPort::LineGone() const { return m_session && m_session->LineGone(); }

bool CSerialPort::Writable() const { return m_session && !m_session->Ended() && !m_session->LineGone(); }

bool CSerialPort::RequestWrite(const uint8_t* bytes, size_t length) {
    if (!Writable()) return false;
    if (m_session->QueueWrite(bytes, length, TxTraffic::Single)) return true;
    // Only single requests report a full queue; RequestRunWrite returns false silently.
    m_mailbox->PushReport(
        m_session->Owner(),
        MakePortError("WriteFile()", "The transmit queue is full (64 KiB waiting); the request was not sent.",
                      m_session->PortNumber()));
    return false;
}

bool CSerialPort::RequestRunWrite(const uint8_t* bytes, size_t length) {
    return Writable() && m_session->QueueWrite(bytes, length, TxTraffic::Run);
}

void CSerialPort::DiscardRunWrites() {
    if (m_session) m_session->DiscardRunWrites();
}

size_t CSerialPort::RunWriteCapacity() const { return m_session ? m_session->RunWriteCapacity() : 0; }

size_t CSerialPort::PendingWriteBytes() const { return m_session ? m_session->PendingWriteBytes() : 0; }

int CSerialPort::NotifyFd() const { return m_mailbox->NotifyFd(); }

void CSerialPort::DeliverPending() {
    // Deliveries are appended, so on re-entry new ones wait behind those still queued.
    m_mailbox->TakeAll(m_delivering);
    while (!m_delivering.empty()) DeliverFront();
}

// Nothing of the front delivery is touched after the owner's handler has run: the
// handler may close the port or deliver again, and either changes the queue.
void CSerialPort::DeliverFront() {
    if (auto* report = std::get_if<PortReport>(&m_delivering.front())) {
        // The report is moved out and popped before the handler runs.
        PortReport taken = std::move(*report);
        m_delivering.pop_front();
        taken.owner->OnPortError(taken.error.text, taken.error.caption);
        return;
    }
    RxChunk& chunk = std::get<RxChunk>(m_delivering.front());
    // A chunk that is used up, or whose session has stopped, is popped before ChunkHandled is
    // called. Its session is kept alive by the local copy.
    if (chunk.next == chunk.bytes.size() || chunk.session->Stopped()) {
        const std::shared_ptr<SerialSession> session = std::move(chunk.session);
        m_delivering.pop_front();
        session->ChunkHandled();
        return;
    }
    // next is advanced before the handler runs, so a nested DeliverPending does not hand the same
    // byte over twice.
    const uint8_t byte = chunk.bytes[chunk.next++];
    chunk.session->Owner().OnRxByte(byte, static_cast<long>(chunk.session->PortNumber()), chunk.arrivalMicros);
}

}  // namespace tovrin
