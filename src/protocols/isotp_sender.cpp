// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/isotp_sender.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tovrin {
namespace {

constexpr int64_t FLOW_TIMEOUT = 1'000'000;  // a first frame or block without flow control breaks off

}  // namespace

// Refuses a new message while one is going out, so the one under way is not overwritten. The
// sequence restarts at 1, the number the first consecutive frame carries. Setting the due time to
// now lets the next Due call send the first or single frame at once.
bool IsoTpSender::Start(Bytes message, int64_t nowMicros) {
    if (Busy()) return false;
    m_message = std::move(message);
    m_sent = 0;
    m_sequence = 1;
    m_lastConsecutiveMicros.reset();
    m_state = State::First;
    m_nextMicros = nowMicros;
    return true;
}

void IsoTpSender::TakeFlowControl(const IsoTpFrame& flow, int64_t nowMicros) {
    // The state is checked first, so a flow control arriving in any other state changes nothing.
    if (m_state != State::AwaitFlow) return;  // none asked for: nothing to pace
    switch (flow.flowStatus) {
        case FLOW_CONTINUE:
            m_state = State::Consecutive;
            // A block size of 0 asks for every remaining frame with no further flow control, so
            // the count of frames left in the block is not kept.
            m_blockLimited = flow.blockSize != 0;
            m_blockLeft = flow.blockSize;
            m_gapMicros = StMinMicros(flow.stMin);
            // The gap counts from the last consecutive frame, across the flow control.
            m_nextMicros =
                m_lastConsecutiveMicros ? std::max(nowMicros, *m_lastConsecutiveMicros + m_gapMicros) : nowMicros;
            return;
        case FLOW_WAIT:
            // The state stays AwaitFlow and only the deadline moves on, so the sender keeps
            // waiting for a further flow control.
            m_nextMicros = nowMicros + FLOW_TIMEOUT;
            return;
        case FLOW_OVERFLOW:
            m_state = State::Idle;
            m_fault = "the receiver has no room for " + std::to_string(m_message.size()) + " bytes (overflow)";
            return;
        default:
            m_state = State::Idle;
            m_fault = "flow control with reserved status " + std::to_string(flow.flowStatus);
            return;
    }
}

std::optional<CanFrame> IsoTpSender::Due(int64_t nowMicros) {
    // The flow-control deadline is checked before anything is sent, so a late Due call turns an
    // overdue wait into the fault and sends nothing.
    if (m_state == State::AwaitFlow && nowMicros >= m_nextMicros) {
        m_state = State::Idle;
        m_fault = "no flow control within 1 s";
    }
    if ((m_state != State::First && m_state != State::Consecutive) || nowMicros < m_nextMicros) return std::nullopt;
    if (m_state == State::First) {
        // A message that fits one frame goes out as a single frame and ends at once, with no flow
        // control involved.
        if (m_message.size() <= m_maker.SingleRoom()) {
            m_state = State::Idle;
            return m_maker.Single(m_message);
        }
        // m_sent starts at the number of bytes the first frame carried, and consecutive frames
        // continue from there.
        m_sent = m_maker.FirstRoom(m_message.size());
        m_state = State::AwaitFlow;
        m_nextMicros = nowMicros + FLOW_TIMEOUT;
        return m_maker.First(m_message);
    }
    // The last frame carries only what is left, which can be fewer bytes than ConsecutiveRoom.
    const size_t n = std::min(m_maker.ConsecutiveRoom(), m_message.size() - m_sent);
    const CanFrame frame = m_maker.Consecutive(m_sequence, std::span(m_message).subspan(m_sent, n));
    m_sent += n;
    // The sequence number wraps from 15 to 0, not back to 1.
    m_sequence = (m_sequence + 1) & 0x0F;
    m_lastConsecutiveMicros = nowMicros;
    m_nextMicros = nowMicros + m_gapMicros;
    if (m_sent >= m_message.size()) {
        m_state = State::Idle;
    } else if (m_blockLimited && --m_blockLeft == 0) {
        m_state = State::AwaitFlow;
        m_nextMicros = nowMicros + FLOW_TIMEOUT;
    }
    return frame;
}

int64_t IsoTpSender::NextMicros() const {
    // Idle returns the largest value, so a caller taking the earliest time among several senders
    // passes over an idle one. In AwaitFlow the value returned is the flow-control deadline.
    return m_state == State::Idle ? std::numeric_limits<int64_t>::max() : m_nextMicros;
}

// The fault is returned and cleared in one step, so each fault is reported only once.
std::optional<std::string> IsoTpSender::TakeFault() { return std::exchange(m_fault, std::nullopt); }

}  // namespace tovrin
