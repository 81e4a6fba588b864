// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frame_line_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_error.h"
#include "cli/frame_line.h"

namespace tovrin::cli {
namespace {

// Far more than any frame line: input without line ends is not frames.
constexpr size_t LONGEST_LINE = 4096;
// Bytes asked of the input per read; a line may span several reads.
constexpr size_t READ_CHUNK = 4096;

}  // namespace

std::optional<CanFrame> FrameLineInput::Next(CliSession& session, const InterruptSignal& interrupt) {
    // Blank lines parse to nothing and are skipped, so reading goes on until a frame or the end of
    // the input.
    while (const std::optional<std::string> line = NextLine(session, interrupt)) {
        try {
            if (const std::optional<CanFrame> frame = ParseFrameLine(*line)) return frame;
        } catch (const UsageError& error) {
            throw CommandFailure(m_name + ", line " + std::to_string(m_lineNumber) + ": " + error.what());
        }
    }
    return std::nullopt;
}

std::optional<std::string> FrameLineInput::NextLine(CliSession& session, const InterruptSignal& interrupt) {
    for (;;) {
        const size_t end = m_buffer.find('\n');
        // Once the input has ended, a last line without '\n' is still returned whole.
        if (end != std::string::npos || (m_ended && !m_buffer.empty())) {
            std::string line = m_buffer.substr(0, end);
            // With no '\n', end is npos and the whole buffer is erased.
            m_buffer.erase(0, end == std::string::npos ? end : end + 1);
            if (line.ends_with('\r')) line.pop_back();  // a CR LF line end
            // Counted only when a line is handed out, so the number matches the line an error
            // names.
            ++m_lineNumber;
            return line;
        }
        // Reached only with no complete line buffered, so the buffer is one unfinished line; it
        // has not been counted yet, hence m_lineNumber + 1.
        if (m_buffer.size() > LONGEST_LINE)
            throw CommandFailure(m_name + ", line " + std::to_string(m_lineNumber + 1) + ": longer than " +
                                 std::to_string(LONGEST_LINE) + " bytes");
        // Complete lines already buffered are still handed out after an interrupt; only when none
        // is left does the interrupt end the input.
        if (m_ended || interrupt.Raised()) return std::nullopt;
        ReadMore(session, interrupt);
    }
}

void FrameLineInput::ReadMore(CliSession& session, const InterruptSignal& interrupt) {
    // Waits with no timeout on the input, the session's notify fd and the interrupt pipe together,
    // so port traffic is delivered while the writer is slow.
    pollfd fds[] = {{m_fd, POLLIN, 0}, {session.NotifyFd(), POLLIN, 0}, {interrupt.fd(), POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
        // A poll cut short by a signal returns to NextLine, which then sees Raised().
        if (errno == EINTR) return;
        throw CommandFailure(std::string("poll: ") + std::strerror(errno));
    }
    // Port data is delivered first, whether or not the input has bytes ready.
    if (fds[1].revents) session.DeliverReady();
    if (!fds[0].revents) return;
    char chunk[READ_CHUNK];
    const ssize_t n = read(m_fd, chunk, sizeof chunk);
    // A read of 0 marks the end of the input; EINTR and EAGAIN leave the buffer as it was for the
    // next poll.
    if (n > 0)
        m_buffer.append(chunk, static_cast<size_t>(n));
    else if (n == 0)
        m_ended = true;
    else if (errno != EINTR && errno != EAGAIN)
        throw CommandFailure(m_name + ": " + std::strerror(errno));
}

}  // namespace tovrin::cli
