// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/tcp_door.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tovrin::bridge {
namespace {

constexpr int BACKLOG = 16;

// Gives "address:port" with the port in host order; if inet_ntop fails the address part stays "?".
std::string NameOf(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

}  // namespace

TcpDoor::TcpDoor(const std::string& address, uint16_t port) : m_address(address) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    // inet_pton accepts only a dotted IPv4 address, so a host name such as "localhost" is refused.
    if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        throw std::system_error(EINVAL, std::generic_category(), "not an IPv4 address: " + address);
    // Non-blocking, so Accept returns at once when no client waits.
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
    const int on = 1;
    // Lets a restarted program bind a port whose old connections are still in TIME_WAIT; a failure
    // here is ignored.
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t size = sizeof where;
    // getsockname reads back the port actually bound, which is how port 0 learns its real number.
    if (bind(m_fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || listen(m_fd, BACKLOG) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&where), &size) != 0) {
        // errno is saved before Close, whose close call may overwrite it.
        const int error = errno;
        Close();
        throw std::system_error(error, std::generic_category(), "listen on " + address + ":" + std::to_string(port));
    }
    m_port = ntohs(where.sin_port);
}

TcpDoor::~TcpDoor() { Close(); }

std::optional<AcceptedClient> TcpDoor::Accept(bool& failed) {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int fd = accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        // An empty queue, an interrupted call or a client that gave up before acceptance are not
        // failures; any other errno is.
        failed = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED;
        return std::nullopt;
    }
    failed = false;
    // Each answer leaves at once, so a client reading one answer per read gets it whole.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return AcceptedClient{fd, NameOf(peer)};
}

void TcpDoor::Close() {
    // Setting -1 makes a second Close, including the destructor's, do nothing.
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

}  // namespace tovrin::bridge
