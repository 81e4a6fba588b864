// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "protocols/isotp_frame.h"
#include "protocols/isotp_message.h"

namespace tovrin {

// Sends one message at a time: a single frame, or a first frame and then consecutive
// frames as the receiver's flow control allows, its block size and STmin kept.
class IsoTpSender {
public:
    explicit IsoTpSender(IsoTpFrameMaker maker) : m_maker(maker) {}

    // Starts a message; false while another is still going out.
    bool Start(Bytes message, int64_t nowMicros);
    bool Busy() const { return m_state != State::Idle; }

    // A flow control from the receiver.
    void TakeFlowControl(const IsoTpFrame& flow, int64_t nowMicros);
    // The frame to send now, if one is due; its time counts as the moment it went out.
    std::optional<CanFrame> Due(int64_t nowMicros);
    // When a frame or a timeout is due next; INT64_MAX when only a flow control can move it.
    int64_t NextMicros() const;
    // Why the message was given up (no flow control in time, overflow), once.
    std::optional<std::string> TakeFault();

private:
    enum class State : uint8_t { Idle, First, AwaitFlow, Consecutive };

    IsoTpFrameMaker m_maker;
    State m_state = State::Idle;
    Bytes m_message;
    size_t m_sent = 0;
    uint8_t m_sequence = 1;
    uint32_t m_blockLeft = 0;  // 0: no limit until the end
    bool m_blockLimited = false;
    uint32_t m_gapMicros = 0;
    int64_t m_nextMicros = 0;  // the next frame, or the flow control's deadline
    std::optional<int64_t> m_lastConsecutiveMicros;
    std::optional<std::string> m_fault;
};

}  // namespace tovrin
