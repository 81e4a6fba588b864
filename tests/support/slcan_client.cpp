// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/slcan_client.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace tovrin::test {

SlcanClient::SlcanClient(const std::string& path) {
    // O_NONBLOCK makes a read on an empty terminal return at once, which is what ends the loop in
    // ReadAvailable; O_NOCTTY keeps the pseudo-terminal from becoming the test process's
    // controlling terminal.
    m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) throw std::runtime_error("cannot open " + path);
    termios tio{};
    tcgetattr(m_fd, &tio);
    // cfmakeraw turns off echo, line editing and character translation, so bytes pass through
    // unchanged in both directions.
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);  // any rate will do: it means nothing on a pseudo-terminal
    tcsetattr(m_fd, TCSANOW, &tio);
}

SlcanClient::~SlcanClient() { Close(); }

void SlcanClient::Write(std::string_view bytes) {
    // A write may take only part of the text, so the loop sends the rest until none is left; any
    // error, a full buffer included, throws.
    while (!bytes.empty()) {
        const ssize_t written = write(m_fd, bytes.data(), bytes.size());
        if (written < 0) throw std::runtime_error("slcan client: write failed");
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

std::string SlcanClient::ReadAvailable() {
    std::string text;
    char chunk[4096];
    // Stops at the first read that returns 0 or -1, so on this nonblocking descriptor an empty
    // terminal ends the loop with whatever has been gathered.
    for (ssize_t size; (size = read(m_fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(size));
    return text;
}

bool SlcanClient::HasUnread() const {
    pollfd fd{m_fd, POLLIN, 0};
    // A timeout of 0 makes poll only look, never wait.
    return poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN);
}

bool SlcanClient::HungUp() const {
    pollfd fd{m_fd, POLLIN, 0};
    return poll(&fd, 1, 0) == 1 && (fd.revents & POLLHUP);
}

void SlcanClient::Close() {
    // Setting -1 makes a second Close, or the destructor after Close, do nothing.
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

}  // namespace tovrin::test
