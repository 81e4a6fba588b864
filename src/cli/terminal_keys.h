// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <termios.h>

namespace tovrin::cli {

// Standard input as a terminal the user presses keys on: while this lives, each key
// comes at once and is not echoed; Ctrl+C still interrupts. Nothing changes when
// standard input is no terminal.
class TerminalKeys {
public:
    TerminalKeys();
    ~TerminalKeys();  // the terminal as it was
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    // The next key pressed, without waiting; 0 when none is waiting.
    char Read() const;

private:
    bool m_raw = false;
    termios m_saved{};
};

// The lines of the terminal standard output is, or 24.
int TerminalLines();

}  // namespace tovrin::cli
