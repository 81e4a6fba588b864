// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/beacon.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tovrin::bridge {

std::string BeaconText(const std::string& hostName, const std::string& address, uint16_t port,
                       const std::string& busName) {
    return "<CANBeacon name=\"" + hostName + "\" type=\"SocketCAN\" description=\"Tovrin converter\">\n" +
           "<URL>can://" + address + ":" + std::to_string(port) + "</URL>\n" + "<Bus name=\"" + busName +
           "\"/>\n</CANBeacon>\n";
}

Beacon::Beacon(std::string text, const std::string& destination, uint16_t port)
    : m_text(std::move(text)), m_port(port) {
    in_addr where{};
    // Only a numeric IPv4 destination is accepted; a host name is refused with EINVAL.
    if (inet_pton(AF_INET, destination.c_str(), &where) != 1)
        throw std::system_error(EINVAL, std::generic_category(), "not an IPv4 address: " + destination);
    m_destination = where.s_addr;
    // The socket does not block, so a full send buffer makes sendto fail instead of holding up the
    // caller's loop.
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) throw std::system_error(errno, std::generic_category(), "beacon socket");
    const int on = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
}

Beacon::~Beacon() {
    if (m_fd >= 0) close(m_fd);
}

bool Beacon::SendIfDue(Clock::time_point now) {
    // m_due starts at the clock's epoch, so the first call sends at once. A call made before the
    // beacon is due reports success without sending.
    if (now < m_due) return true;
    // The next send is scheduled before this one is tried, so a refused send is tried again only
    // after a full PERIOD.
    m_due = now + PERIOD;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_port);
    to.sin_addr.s_addr = m_destination;
    return sendto(m_fd, m_text.data(), m_text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(m_text.size());
}

}  // namespace tovrin::bridge
