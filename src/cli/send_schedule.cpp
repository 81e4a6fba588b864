// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/send_schedule.h"

#include <optional>
#include <utility>

#include "cli/frame_syntax.h"

namespace tovrin::cli {
namespace {

constexpr uint64_t EVERY_MAX_MS = 3'600'000;

}  // namespace

SendSchedule::SendSchedule(std::vector<Bytes> packets, uint64_t rounds, std::chrono::milliseconds period,
                           Clock::time_point start)
    : m_packets(std::move(packets)), m_rounds(rounds), m_period(period), m_nextDue(start) {}

bool SendSchedule::Finished() const {
    // With 3 packets and 2 rounds, the schedule is finished after 6 takes (6 / 3 = 2). With rounds
    // 0 it never finishes unless the list is empty.
    return m_packets.empty() || (m_rounds != 0 && m_taken / m_packets.size() >= m_rounds);
}

const Bytes& SendSchedule::Take() {
    // Take relies on at least one packet; an empty list is already Finished. The modulo cycles
    // through the packets.
    const Bytes& packet = m_packets[m_taken++ % m_packets.size()];
    // The due time moves on from the last due time, not from now, so lateness does not add up. A
    // zero period leaves it at start.
    m_nextDue += m_period;
    return packet;
}

std::vector<Bytes> FramePackets(const std::vector<std::string>& words) {
    std::vector<Bytes> packets;
    // All words are parsed up front, so a bad word throws before any packet is built for sending.
    for (const std::string& word : words) packets.push_back(BuildDataPacket(ParseFrameArgument(word)));
    return packets;
}

std::chrono::milliseconds SendPeriod(const Arguments& args) {
    const std::optional<std::string> every = args.Value("every");
    // Without --every the period is 0; a given value must be 1 to 3 600 000 ms.
    return std::chrono::milliseconds{every ? ParseUnsigned(*every, 1, EVERY_MAX_MS, "--every") : 0};
}

}  // namespace tovrin::cli
