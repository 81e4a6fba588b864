// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>

#include "frame/can_frame.h"
#include "link/packet.h"

namespace tovrin {

// A bus state report: the six fields of its packet, bytes 3..8.
using BusStateReport = std::array<uint8_t, 6>;

// Where the assembler's results go, the moment a packet completes. A receiver
// overrides what it wants; the rest goes nowhere.
class RxSink {
public:
    virtual ~RxSink() = default;
    // The frame a DataPacket or a frame packet (0x01) carried.
    virtual void OnFrame(const CanFrame& frame) = 0;
    virtual void OnBusStateReport(const BusStateReport&) {}
    // Every whole SettingsPacket with a good checksum, after what it carried: the
    // automatic answer compares it with its trigger.
    virtual void OnAnswerOffer(const SettingsPacket&) {}
};

// Collects received bytes into DataPackets and 20-byte SettingsPackets. There is no
// time-out: a packet cut off waits for its bytes for as long as it takes.
class RxAssembler {
public:
    void Feed(uint8_t byte, RxSink& sink);

    int index() const { return m_nRxIndex; }
    int expected() const { return m_nRxExpected; }

private:
    void Dispatch(RxSink& sink);

    SettingsPacket m_rxBuffer{};
    int m_nRxIndex = 0;
    int m_nRxExpected = 20;
};

}  // namespace tovrin
