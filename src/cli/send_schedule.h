// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_session.h"
#include "link/packet.h"

namespace tovrin::cli {

// Packets to send in turn, `rounds` times over (0: until stopped), one every `period`
// (zero: each as soon as the port takes it). Due times count from the first packet, so
// the period does not drift.
class SendSchedule {
public:
    using Clock = CliSession::Clock;

    SendSchedule(std::vector<Bytes> packets, uint64_t rounds, std::chrono::milliseconds period,
                 Clock::time_point start);

    bool Finished() const;
    Clock::time_point NextDue() const { return m_nextDue; }
    // The packet due next; the schedule moves on to the one after it.
    const Bytes& Take();
    uint64_t Taken() const { return m_taken; }

private:
    std::vector<Bytes> m_packets;
    uint64_t m_rounds;
    std::chrono::milliseconds m_period;
    Clock::time_point m_nextDue;
    uint64_t m_taken = 0;
};

// The DataPackets of frames written ID#DATA; throws UsageError for a word that is none.
std::vector<Bytes> FramePackets(const std::vector<std::string>& words);

// --every MS: the time between two frames, zero when not given.
std::chrono::milliseconds SendPeriod(const Arguments& args);

}  // namespace tovrin::cli
