// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/client_output.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tovrin::bridge {

// Replies skip the limit check, so they are never dropped and can push the backlog above m_limit.
void ClientOutput::Reply(std::string_view text, bool alone) { Append(text, alone); }

bool ClientOutput::Frame(std::string_view text) {
    // A frame that would carry the backlog past the limit is dropped: with a 1 MiB limit and 10
    // bytes to spare, a 20-byte frame is dropped and counted.
    if (m_backlog + text.size() > m_limit) {
        ++m_dropped;
        return false;
    }
    Append(text, false);
    return true;
}

void ClientOutput::Append(std::string_view text, bool alone) {
    if (text.empty()) return;
    // A chunk partly written is left as it is, so written bytes never linger in it.
    const bool frontInWrite = m_chunks.size() == 1 && m_frontWritten > 0;
    // A reply marked alone gets a sealed chunk of its own, and nothing joins it; any other text is
    // added to the last open chunk, so fewer writes are needed.
    if (alone || m_chunks.empty() || m_chunks.back().sealed || frontInWrite)
        m_chunks.push_back({std::string(text), alone});
    else
        m_chunks.back().text += text;
    m_backlog += text.size();
}

// Writes chunks in order until all are written, the descriptor would block, or a write fails; an
// interrupted write is retried.
ClientOutput::Write ClientOutput::WriteTo(int fd, bool socket) {
    while (!m_chunks.empty()) {
        const std::string& text = m_chunks.front().text;
        const char* from = text.data() + m_frontWritten;
        const size_t size = text.size() - m_frontWritten;
        const ssize_t written = socket ? send(fd, from, size, MSG_NOSIGNAL) : write(fd, from, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? Write::Blocked : Write::Failed;
        }
        // The backlog drops by the bytes actually written, so Full and Empty track what is still
        // left.
        m_backlog -= static_cast<size_t>(written);
        m_frontWritten += static_cast<size_t>(written);
        // A short write leaves the rest of the chunk at m_frontWritten for the next call and
        // reports Blocked.
        if (m_frontWritten < text.size()) return Write::Blocked;
        m_chunks.pop_front();
        m_frontWritten = 0;
    }
    return Write::Done;
}

}  // namespace tovrin::bridge
