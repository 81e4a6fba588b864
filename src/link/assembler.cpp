// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/assembler.h"

#include <algorithm>
#include <span>

namespace tovrin {
namespace {
// A second byte with both top bits set (0xC0..0xFF) starts a DataPacket; any other must be the
// settings mark or the search starts over.
bool IsDataPacketType(uint8_t b) { return (b & 0xC0) == 0xC0; }
}  // namespace

void RxAssembler::Feed(uint8_t byte, RxSink& sink) {
    m_rxBuffer[static_cast<size_t>(m_nRxIndex++)] = byte;

    // Resynchronisation: until an 0xAA arrives, each byte is written to slot 0 and dropped again.
    if (m_nRxIndex == 1) {
        if (byte != PACKET_START) m_nRxIndex = 0;
    } else if (m_nRxIndex == 2) {
        if (IsDataPacketType(byte)) {
            // Length nibble plus framing: type 0xC8 (standard, 8 bytes) expects 8 + 5 = 13 bytes
            // (AA, type, 2 id bytes, data, 55); the extended bit adds two identifier bytes, 8 + 7
            // = 15.
            m_nRxExpected = (byte & 0x0F) + ((byte & 0x20) ? 7 : 5);
        } else if (byte == SETTINGS_MARK) {
            m_nRxExpected = static_cast<int>(SETTINGS_PACKET_SIZE);
        } else {
            m_nRxIndex = 0;
        }
    } else if (m_nRxIndex >= m_nRxExpected && IsDataPacketType(m_rxBuffer[1]) &&
               m_nRxExpected <= static_cast<int>(SETTINGS_PACKET_SIZE) &&
               m_rxBuffer[static_cast<size_t>(m_nRxExpected - 1)] == DATA_PACKET_END) {
        // A DataPacket whose last byte is not 0x55, or whose expected size passes 20, does not
        // complete here; its bytes run on to 20 and are checked as a SettingsPacket below.
        m_nRxIndex = 0;
        // Decoded before the handler runs: a handler that delivers more bytes refills m_rxBuffer.
        sink.OnFrame(DecodeDataPacket(std::span<const uint8_t>(m_rxBuffer.data(), static_cast<size_t>(m_nRxExpected))));
    }

    if (m_nRxIndex == static_cast<int>(SETTINGS_PACKET_SIZE)) {
        m_nRxIndex = 0;
        Dispatch(sink);
    }
}

void RxAssembler::Dispatch(RxSink& sink) {
    // A bad checksum drops the 20 bytes without a call to the sink, not even an answer offer.
    if (!HasGoodChecksum(m_rxBuffer)) return;
    // A copy, so that handlers which send or receive cannot disturb what they are given.
    const SettingsPacket packet = m_rxBuffer;
    switch (packet[2]) {
        case CMD_FRAME:
            sink.OnFrame(DecodeFramePacket(packet));
            break;
        case CMD_BUS_STATE: {
            BusStateReport fields;
            // The six report fields are packet bytes 3..8.
            std::copy_n(&packet[3], fields.size(), fields.begin());
            sink.OnBusStateReport(fields);
            break;
        }
        default:
            break;
    }
    // Offered for every command, known or not, after any frame or report callback.
    sink.OnAnswerOffer(packet);
}

}  // namespace tovrin
