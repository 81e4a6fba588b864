// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace tovrin::bridge {

// The discovery datagram: which host offers which buses on which port.
std::string BeaconText(const std::string& hostName, const std::string& address, uint16_t port,
                       const std::string& busName);

// Sends the beacon as a UDP broadcast every few seconds.
class Beacon {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds PERIOD{3};
    static constexpr uint16_t DISCOVERY_PORT = 42000;

    // Throws std::system_error when no socket can be had.
    Beacon(std::string text, const std::string& destination, uint16_t port);
    ~Beacon();
    Beacon(const Beacon&) = delete;
    Beacon& operator=(const Beacon&) = delete;

    Clock::time_point Due() const { return m_due; }
    // Sends when due; false when the network refused it (errno tells why).
    bool SendIfDue(Clock::time_point now);

private:
    std::string m_text;
    int m_fd = -1;
    uint32_t m_destination = 0;  // network order
    uint16_t m_port = 0;
    Clock::time_point m_due{};
};

}  // namespace tovrin::bridge
