// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "cli/interrupt_signal.h"
#include "frame/can_frame.h"

namespace tovrin::cli {

// Frames read line by line from a file descriptor (standard input, a pipe) while the
// session goes on: it waits on the input, the port and Ctrl+C together, so a slow
// writer neither stalls the port nor keeps Ctrl+C from working.
class FrameLineInput {
public:
    FrameLineInput(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}

    // The next frame; nothing at the end of the input or once Ctrl+C came. Throws
    // CommandFailure naming the line for one that holds no frame, or one too long.
    std::optional<CanFrame> Next(CliSession& session, const InterruptSignal& interrupt);

private:
    std::optional<std::string> NextLine(CliSession& session, const InterruptSignal& interrupt);
    void ReadMore(CliSession& session, const InterruptSignal& interrupt);

    int m_fd;
    std::string m_name;
    std::string m_buffer;
    bool m_ended = false;
    uint64_t m_lineNumber = 0;
};

}  // namespace tovrin::cli
