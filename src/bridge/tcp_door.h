// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tovrin::bridge {

struct AcceptedClient {
    int fd;            // non-blocking, no delay for small writes
    std::string name;  // "127.0.0.1:40312"
};

// The socketcand door: a listening TCP socket on one IPv4 address.
class TcpDoor {
public:
    // Port 0 takes any free port. Throws std::system_error.
    TcpDoor(const std::string& address, uint16_t port);
    ~TcpDoor();
    TcpDoor(const TcpDoor&) = delete;
    TcpDoor& operator=(const TcpDoor&) = delete;

    int Fd() const { return m_fd; }
    const std::string& Address() const { return m_address; }
    uint16_t Port() const { return m_port; }

    // The next client waiting to be accepted, if any. `failed` tells of a failure
    // other than an empty queue (no descriptors left, say): the caller waits a while.
    std::optional<AcceptedClient> Accept(bool& failed);
    void Close();

private:
    int m_fd = -1;
    std::string m_address;
    uint16_t m_port = 0;
};

}  // namespace tovrin::bridge
