// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "protocols/isotp_assembly.h"
#include "protocols/isotp_endpoint.h"
#include "protocols/isotp_message.h"
#include "protocols/isotp_sender.h"

namespace tovrin {

// One end of an ISO-TP connection, as a tester or an ECU takes part in it: sends its
// messages to the partner, paced by the partner's flow control, and receives the
// partner's, answering each first frame (and each block) with a flow control of its own.
class IsoTpChannel {
public:
    struct Settings {
        IsoTpEndpoint own;      // the frames this end sends
        IsoTpEndpoint partner;  // the frames it listens to
        std::optional<uint8_t> padding;
        uint8_t blockSize = 0;  // the flow control this end sends
        uint8_t stMin = 0;
    };

    explicit IsoTpChannel(const Settings& settings);

    // Starts sending a message; false while another is still going out.
    bool Send(Bytes message, int64_t nowMicros);
    bool Sending() const { return m_sender.Busy(); }
    // A frame from the bus: those of the partner are taken, others left alone.
    bool Take(const CanFrame& frame, int64_t nowMicros);
    // The next frame to put on the bus, when one is due now.
    std::optional<CanFrame> Due(int64_t nowMicros);
    // When something is due next: a frame or a timeout; INT64_MAX for nothing.
    int64_t NextMicros() const;

    // The partner's messages, whole or broken, in the order they ended.
    std::optional<IsoTpMessage> TakeReceived();
    // Whether a message of the partner is part way through.
    bool Receiving() const { return m_assembly.IsOpen(); }
    // Consecutive frames of the partner that came before the flow control allowing them.
    uint32_t EarlyFrames() const { return m_early; }
    // Why a message of this end was given up, once.
    std::optional<std::string> TakeSendFault() { return m_sender.TakeFault(); }
    const Settings& Setting() const { return m_settings; }

private:
    // Ends the partner's message being put together: whole, or with the fault.
    void EndAssembly(int64_t lastMicros, std::string error);
    void Received(Bytes payload, uint32_t length, int64_t firstMicros, int64_t lastMicros, uint32_t frames,
                  std::string error);
    void TakeConsecutive(const IsoTpFrame& frame, int64_t nowMicros);

    Settings m_settings;
    IsoTpFrameMaker m_maker;
    IsoTpSender m_sender;
    IsoTpAssembly m_assembly;
    uint32_t m_blockReceived = 0;
    uint32_t m_early = 0;
    std::deque<CanFrame> m_flowControls;  // to send before anything else
    std::deque<IsoTpMessage> m_received;
};

}  // namespace tovrin
