// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/socketcand_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "bridge/socketcand_session.h"

namespace tovrin::test {

SocketcandClient::SocketcandClient(uint16_t port, int receiveBuffer) {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The buffer is set before connect, so the connection uses this size from the start and bounds
    // how much the server can queue towards the test.
    if (receiveBuffer) setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If socket failed, connect is not tried, and the same error is thrown.
    if (m_fd < 0 || connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
}

SocketcandClient::~SocketcandClient() { close(m_fd); }

void SocketcandClient::Send(std::string_view text) {
    // MSG_NOSIGNAL makes a send on a closed connection return an error instead of raising SIGPIPE,
    // so the test gets an exception; a partial send also throws.
    if (send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("socketcand client: send failed");
}

void SocketcandClient::ShutdownSending() { shutdown(m_fd, SHUT_WR); }

bool SocketcandClient::Readable() const {
    pollfd fd{m_fd, POLLIN, 0};
    // poll returns 1 for any reported event, so this is also true on a pending hangup or error,
    // not only on data.
    return poll(&fd, 1, 0) == 1;
}

std::string SocketcandClient::ReadOnce(size_t size) {
    std::string text(size, '\0');
    // MSG_DONTWAIT makes this single read nonblocking; an error and end of file both give an empty
    // string, so only Closed tells them apart.
    const ssize_t got = recv(m_fd, text.data(), size, MSG_DONTWAIT);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

std::string SocketcandClient::ReadAvailable() {
    std::string text;
    // Reads in 65536-byte pieces until a read comes back empty.
    for (std::string chunk; !(chunk = ReadOnce(65536)).empty();) text += chunk;
    return text;
}

bool SocketcandClient::Closed() {
    char byte;
    // MSG_PEEK leaves the byte queued, so a later read still gets it; 0 is an orderly close, and
    // any error other than "would block", such as a reset, also counts as closed.
    const ssize_t got = recv(m_fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

std::string NumberedSends(int count) {
    std::string sends;
    for (int k = 0; k < count; ++k) {
        char element[40];
        // k >> 8 and k & 0xFF are k's high and low byte in unpadded hexadecimal: k = 300 gives "<
        // send 123 2 1 2C >".
        std::snprintf(element, sizeof element, "< send 123 2 %X %X >", k >> 8, k & 0xFF);
        sends += element;
    }
    return sends;
}

std::string NumberedSendPacket(int k) {
    char packet[40];
    // The same bytes, padded to two digits: k = 300 gives "AA C2 23 01 01 2C 55".
    std::snprintf(packet, sizeof packet, "AA C2 23 01 %02X %02X 55", k >> 8, k & 0xFF);
    return packet;
}

std::chrono::steady_clock::time_point RawModeSettledAt() {
    // The bridge stamped the raw mode before it answered, so from now on is late enough.
    return std::chrono::steady_clock::now() + bridge::SocketcandSession::RAW_MODE_SETTLE;
}

std::vector<std::string> Elements(const std::string& text) {
    std::vector<std::string> elements;
    size_t from = 0;
    // Each search starts after the previous '>', and text outside brackets is skipped: "x< ok >y<
    // hi >" gives "< ok >" and "< hi >"; a '<' with no '>' after it ends the scan.
    for (size_t open; (open = text.find('<', from)) != std::string::npos;) {
        const size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        elements.push_back(text.substr(open, close - open + 1));
        from = close + 1;
    }
    return elements;
}

}  // namespace tovrin::test
