// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/isotp_channel.h"

#include <algorithm>
#include <limits>
#include <span>

namespace tovrin {
namespace {

// The partner's message breaks once more than this many microseconds pass after its latest frame;
// Due tests with a strict "greater than", so NextMicros reports LastMicros plus this plus one.
constexpr int64_t RECEIVE_TIMEOUT = 1'000'000;  // between frames of the partner's message

}  // namespace

IsoTpChannel::IsoTpChannel(const Settings& settings)
    : m_settings(settings), m_maker{settings.own, settings.padding}, m_sender(m_maker) {}

bool IsoTpChannel::Send(Bytes message, int64_t nowMicros) { return m_sender.Start(std::move(message), nowMicros); }

// Frames that FromEndpoint rejects return false so they can be offered elsewhere; a partner frame
// that ReadIsoTpFrame cannot read still returns true and is dropped without any message.
bool IsoTpChannel::Take(const CanFrame& frame, int64_t nowMicros) {
    if (!FromEndpoint(frame, m_settings.partner)) return false;
    // With an address byte, the control information starts at the second data byte.
    const size_t offset = m_settings.partner.address ? 1 : 0;
    const IsoTpRead read = ReadIsoTpFrame(std::span(frame.data.data(), frame.carried).subspan(offset));
    if (!read.frame) return true;
    const IsoTpFrame& pci = *read.frame;
    switch (pci.kind) {
        case IsoTpFrameKind::Single:
            // Any message still being assembled ends as broken first, so m_received keeps messages
            // in the order they ended.
            EndAssembly(nowMicros, "interrupted by a single frame");
            Received(Bytes(pci.payload.begin(), pci.payload.end()), pci.length, nowMicros, nowMicros, 1, {});
            break;
        case IsoTpFrameKind::First:
            EndAssembly(nowMicros, "interrupted by a new first frame");
            // A first frame restarts the block count and queues a flow control at once; Due hands
            // it out before any of the sender's frames.
            m_assembly.Open(pci, nowMicros);
            m_blockReceived = 0;
            m_flowControls.push_back(m_maker.FlowControl(FLOW_CONTINUE, m_settings.blockSize, m_settings.stMin));
            break;
        case IsoTpFrameKind::Consecutive:
            TakeConsecutive(pci, nowMicros);
            break;
        case IsoTpFrameKind::FlowControl:
            m_sender.TakeFlowControl(pci, nowMicros);
            break;
    }
    return true;
}

void IsoTpChannel::TakeConsecutive(const IsoTpFrame& frame, int64_t nowMicros) {
    if (!m_assembly.IsOpen()) return;
    // A flow control still queued has not gone out yet, so this consecutive frame came before the
    // partner was allowed to send it.
    if (!m_flowControls.empty()) ++m_early;
    if (std::optional<std::string> fault = m_assembly.Add(frame, nowMicros))
        return EndAssembly(nowMicros, std::move(*fault));
    // A completing frame ends the message before the block check, so no flow control follows the
    // last frame.
    if (m_assembly.Complete()) return EndAssembly(nowMicros, {});
    // With blockSize 0 no further flow control is sent; with blockSize 8, every eighth consecutive
    // frame of an unfinished message queues a new one and restarts the count.
    if (m_settings.blockSize && ++m_blockReceived == m_settings.blockSize) {
        m_blockReceived = 0;
        m_flowControls.push_back(m_maker.FlowControl(FLOW_CONTINUE, m_settings.blockSize, m_settings.stMin));
    }
}

std::optional<CanFrame> IsoTpChannel::Due(int64_t nowMicros) {
    // The broken message keeps its latest frame's time as its end, not the time the timeout was
    // noticed.
    if (m_assembly.IsOpen() && nowMicros - m_assembly.LastMicros() > RECEIVE_TIMEOUT)
        EndAssembly(m_assembly.LastMicros(),
                    "timed out waiting for consecutive frame " + std::to_string(m_assembly.NextSequence()));
    if (!m_flowControls.empty()) {
        const CanFrame flow = m_flowControls.front();
        m_flowControls.pop_front();
        return flow;
    }
    // The sender's frames go out only while no flow control is pending.
    return m_sender.Due(nowMicros);
}

int64_t IsoTpChannel::NextMicros() const {
    // Queued flow controls are due immediately, whatever the clock says.
    if (!m_flowControls.empty()) return std::numeric_limits<int64_t>::min();
    int64_t next = m_sender.NextMicros();
    if (m_assembly.IsOpen()) next = std::min(next, m_assembly.LastMicros() + RECEIVE_TIMEOUT + 1);
    return next;
}

std::optional<IsoTpMessage> IsoTpChannel::TakeReceived() {
    if (m_received.empty()) return std::nullopt;
    IsoTpMessage message = std::move(m_received.front());
    m_received.pop_front();
    return message;
}

void IsoTpChannel::EndAssembly(int64_t lastMicros, std::string error) {
    // Length, frame count and first time are read before Close, which leaves the assembly closed.
    if (!m_assembly.IsOpen()) return;
    const int64_t first = m_assembly.FirstMicros();
    const uint32_t length = m_assembly.Length(), frames = m_assembly.Frames();
    Received(m_assembly.Close(), length, first, lastMicros, frames, std::move(error));
}

void IsoTpChannel::Received(Bytes payload, uint32_t length, int64_t firstMicros, int64_t lastMicros, uint32_t frames,
                            std::string error) {
    // The target is this end's own endpoint; an empty error marks the message as whole.
    IsoTpMessage message;
    message.firstMicros = firstMicros;
    message.lastMicros = lastMicros;
    message.source = m_settings.partner;
    message.target = m_settings.own;
    message.length = length;
    message.payload = std::move(payload);
    message.frames = frames;
    message.error = std::move(error);
    m_received.push_back(std::move(message));
}

}  // namespace tovrin
