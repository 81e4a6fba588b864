// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_keys.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tovrin::cli {

TerminalKeys::TerminalKeys() {
    // Without a terminal, or when its settings cannot be read, m_raw stays false: the destructor
    // restores nothing and Read always gives 0.
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &m_saved) != 0) return;
    termios settings = m_saved;
    // ISIG stays set, which is why Ctrl+C still raises its signal.
    settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With VMIN and VTIME both 0, read returns at once even with no key waiting.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    m_raw = tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
}

TerminalKeys::~TerminalKeys() {
    if (m_raw) tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
}

char TerminalKeys::Read() const {
    if (!m_raw) return 0;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char key = 0;
    // A poll timeout of 0 only checks for input; a single byte is read, so each key byte comes
    // from its own call.
    if (poll(&input, 1, 0) == 1 && (input.revents & POLLIN) && read(STDIN_FILENO, &key, 1) == 1) return key;
    return 0;
}

int TerminalLines() {
    winsize size{};
    // 24 stands in when the ioctl fails or reports zero rows.
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : 24;
}

}  // namespace tovrin::cli
