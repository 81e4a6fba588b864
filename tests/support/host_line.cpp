// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/host_line.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "app/control_ids.h"
// After the control identifiers: the terminal header defines BS1 as a macro.
#include <termios.h>

namespace tovrin::test {

// Reads from the master side until `count` bytes are buffered or the deadline passes. Bytes read
// beyond `count` stay in m_unread for the next call, so nothing the window writes is lost between
// calls.
Bytes HostLine::Next(size_t count, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (m_unread.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{m_pty.MasterFd(), POLLIN, 0};
        // A poll that times out or is interrupted just goes back to recheck the deadline.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        uint8_t chunk[256];
        const ssize_t n = read(m_pty.MasterFd(), chunk, sizeof chunk);
        if (n > 0) m_unread.insert(m_unread.end(), chunk, chunk + n);
    }
    // Hands back at most what arrived, so a short result means the time ran out.
    const auto taken = m_unread.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_unread.size()));
    Bytes next(m_unread.begin(), taken);
    m_unread.erase(m_unread.begin(), taken);
    return next;
}

void HostLine::Write(const Bytes& bytes) {
    // A short or failed write is recorded as a test failure and is not retried.
    EXPECT_EQ(write(m_pty.MasterFd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

HostLine::~HostLine() {
    if (m_holder >= 0) close(m_holder);
}

// Opens the device by its path before the window does, without blocking. This descriptor is the
// one Hold and Resume act on, and the destructor closes it.
void HostLine::PrepareHold() { m_holder = open(DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

// TCOOFF suspends output on this terminal until Resume sends TCOON.
void HostLine::Hold() { EXPECT_EQ(tcflow(m_holder, TCOOFF), 0); }

void HostLine::Resume() { EXPECT_EQ(tcflow(m_holder, TCOON), 0); }

// Start must run before the port is opened. If Open did not take, the expectation records a
// failure, but the dialog is still returned.
CKelvaraDlg& HostLineTest::StartOnLine() {
    Start();
    OpenPortOn(*dlg, line.DevicePath());
    EXPECT_TRUE(dlg->port().IsOpen());
    return *dlg;
}

void OpenPortOn(CKelvaraDlg& dlg, const std::string& devicePath) {
    dlg.controls().SetText(id::PORT, devicePath);
    dlg.Click(id::OPEN);
}

}  // namespace tovrin::test
