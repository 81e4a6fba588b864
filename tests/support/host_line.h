// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstddef>
#include <string>

#include "link/packet.h"
#include "sim/pseudo_terminal.h"
#include "support/dialog_fixture.h"
#include "support/hex.h"
#include "support/pump.h"

namespace tovrin::test {

// The far end of the window's port as a bare pseudo-terminal: exactly the bytes the
// window writes, in order, and nothing that answers them.
class HostLine {
public:
    HostLine() = default;
    ~HostLine();
    HostLine(const HostLine&) = delete;
    HostLine& operator=(const HostLine&) = delete;

    const std::string& DevicePath() const { return m_pty.SlavePath(); }

    // The next `count` bytes the window writes; fewer when they do not come in time.
    Bytes Next(size_t count, std::chrono::milliseconds timeout = PUMP_TIMEOUT);

    // Bytes from the converter's side, for the window to read.
    void Write(const Bytes& bytes);

    // The line stops taking bytes, as a stopped output does, until Resume. Call before
    // the window opens the port: an open port lets nobody else open it.
    void PrepareHold();
    void Hold();
    void Resume();

private:
    sim::PseudoTerminal m_pty;
    int m_holder = -1;
    Bytes m_unread;
};

// A started window with its port open on a HostLine.
class HostLineTest : public DialogTest {
protected:
    ~HostLineTest() override { dlg.reset(); }

    CKelvaraDlg& StartOnLine();
    // The next `count` bytes the window writes, as "AA 55 ..." text.
    std::string Next(size_t count) { return ToHex(line.Next(count)); }

    HostLine line;
};

// Types the device into the port drop-down and clicks Open.
void OpenPortOn(CKelvaraDlg& dlg, const std::string& devicePath);

}  // namespace tovrin::test
