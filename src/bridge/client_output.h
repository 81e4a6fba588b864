// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tovrin::bridge {

// What waits to be written to one client. Replies are always kept. Received frames
// are dropped, and counted, while the backlog is at its limit: a client that stops
// reading costs bounded memory and never holds up the converter or the other clients.
class ClientOutput {
public:
    static constexpr size_t DEFAULT_LIMIT = 1 << 20;

    explicit ClientOutput(size_t limit = DEFAULT_LIMIT) : m_limit(limit) {}

    // `alone`: written by a write of its own, nothing before or after it in that write.
    void Reply(std::string_view text, bool alone = false);
    // False when the frame was dropped.
    bool Frame(std::string_view text);

    bool Full() const { return m_backlog >= m_limit; }
    bool Empty() const { return m_backlog == 0; }
    size_t Backlog() const { return m_backlog; }
    uint64_t DroppedFrames() const { return m_dropped; }

    enum class Write { Done, Blocked, Failed };  // Failed: errno tells why
    // Writes what it can without blocking; sockets are written without SIGPIPE.
    Write WriteTo(int fd, bool socket);

private:
    struct Chunk {
        std::string text;
        bool sealed = false;  // nothing more is appended to it
    };
    void Append(std::string_view text, bool alone);

    size_t m_limit;
    std::deque<Chunk> m_chunks;
    size_t m_frontWritten = 0;
    size_t m_backlog = 0;
    uint64_t m_dropped = 0;
};

}  // namespace tovrin::bridge
