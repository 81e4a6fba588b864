// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/host_packet_parser.h"

namespace tovrin::sim {
namespace {
bool IsDataPacketType(uint8_t b) { return (b & 0xC0) == 0xC0; }
}  // namespace

std::optional<Bytes> HostPacketParser::Feed(uint8_t byte) {
    m_packet.push_back(byte);
    // A packet must begin with PACKET_START. Any other first byte is dropped at once, so the
    // search goes on with the next byte.
    if (m_packet.size() == 1 && byte != PACKET_START) m_packet.clear();
    // The second byte must be a data packet type (top two bits set) or SETTINGS_MARK. Otherwise
    // the whole buffer is dropped and the search starts over.
    if (m_packet.size() == 2 && !IsDataPacketType(byte) && byte != SETTINGS_MARK) m_packet.clear();
    if (m_packet.size() < 3 || m_packet.size() < ExpectedLength()) return std::nullopt;

    std::optional<Bytes> whole;
    // On a bad end byte or checksum, `whole` stays empty. The buffer is cleared either way, so the
    // next byte is tested as a start byte.
    if (IsWhole()) whole = std::move(m_packet);
    m_packet.clear();
    return whole;
}

// 0 while the bytes so far do not tell the length yet.
size_t HostPacketParser::ExpectedLength() const {
    const uint8_t type = m_packet[1];
    // The length comes from the type byte: the low four bits plus 7 or 5, chosen by bit 0x20. For
    // example, 0xC8 gives 8 + 5 = 13 bytes and 0xE8 gives 8 + 7 = 15.
    if (IsDataPacketType(type)) return (type & 0x0F) + ((type & 0x20) ? 7u : 5u);
    if (m_packet[2] != CMD_RECEIVE_IDS) return SETTINGS_PACKET_SIZE;
    // Until the count byte has arrived, this returns one more than the current size, so Feed keeps
    // collecting. With a count n it returns 4n + 5; for n = 2 that is 13 bytes.
    return m_packet.size() < 4 ? m_packet.size() + 1 : 4u * m_packet[3] + 5u;
}

bool HostPacketParser::IsWhole() const {
    if (IsDataPacketType(m_packet[1])) return m_packet.back() == DATA_PACKET_END;
    // The checksum covers every byte except the last, which holds it.
    return ChecksumOf(m_packet, m_packet.size() - 1) == m_packet.back();
}

}  // namespace tovrin::sim
