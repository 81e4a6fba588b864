// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::test {

// A socketcand client written from the protocol's description: a TCP connection,
// elements sent as text, and what comes back read as it comes.
class SocketcandClient {
public:
    // 127.0.0.1; a receive buffer size other than 0 is set before connecting.
    // Throws std::runtime_error.
    explicit SocketcandClient(uint16_t port, int receiveBuffer = 0);
    ~SocketcandClient();
    SocketcandClient(const SocketcandClient&) = delete;
    SocketcandClient& operator=(const SocketcandClient&) = delete;

    void Send(std::string_view text);
    // Ends what it sends, as netcat does at the end of its input; it still reads.
    void ShutdownSending();
    bool Readable() const;
    // One read of at most `size` bytes, as a client that takes each answer with one
    // read does; empty when nothing is there.
    std::string ReadOnce(size_t size = 256);
    std::string ReadAvailable();
    // The server closed the connection (a read gives end of file).
    bool Closed();

private:
    int m_fd = -1;
};

// `count` elements "< send 123 2 HI LO >", each with its number k in its two bytes: a
// flood whose order can be checked at the converter.
std::string NumberedSends(int count);
// The converter's packet for the k-th of them: "AA C2 23 01 HI LO 55".
std::string NumberedSendPacket(int k);

// Frames reach a client once the raw mode has settled after its "< ok >": the moment
// they do for a client that has just read that answer.
std::chrono::steady_clock::time_point RawModeSettledAt();

// The "< ... >" elements in a text, brackets included, in order.
std::vector<std::string> Elements(const std::string& text);

}  // namespace tovrin::test
