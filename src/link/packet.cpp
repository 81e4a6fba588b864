// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/packet.h"

#include <algorithm>

namespace tovrin {
namespace {

// Low byte first: identifier 0x123 in 2 bytes gives 23 01; higher bytes beyond `bytes` are
// dropped.
void PutId(uint8_t* at, uint32_t id, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(id >> (8 * i));
}

// Inverse of PutId, low byte first.
uint32_t GetId(const uint8_t* at, int bytes) {
    uint32_t id = 0;
    for (int i = 0; i < bytes; ++i) id |= static_cast<uint32_t>(at[i]) << (8 * i);
    return id;
}

}  // namespace

uint8_t ChecksumOf(std::span<const uint8_t> packet, size_t checksumOffset) {
    uint8_t sum = 0;
    // Starts at byte 2, past the AA and 55 marks, and stops at the checksum slot or the end of the
    // span, whichever comes first.
    for (size_t i = 2; i < checksumOffset && i < packet.size(); ++i) sum = static_cast<uint8_t>(sum + packet[i]);
    return sum;
}

bool HasGoodChecksum(const SettingsPacket& packet) {
    // The last of the 20 bytes holds the sum of bytes 2..18.
    return ChecksumOf(packet, SETTINGS_PACKET_SIZE - 1) == packet[SETTINGS_PACKET_SIZE - 1];
}

Bytes BuildDataPacket(const CanFrame& frame) {
    const int idBytes = frame.extended() ? 4 : 2;
    // Lengths above 8 are cut to 8, so the packet never carries more than 8 data bytes.
    const uint8_t n = std::min<uint8_t>(frame.length, 8);
    Bytes packet(static_cast<size_t>(3 + idBytes + n), 0);
    packet[0] = PACKET_START;
    // Type byte: 0xC0 data or 0xD0 remote, 0x20 for extended, length in the low nibble; standard
    // data id 0x123 with 3 bytes gives AA C3 23 01 d0 d1 d2 55, 3 + 2 + 3 = 8 bytes.
    packet[1] = static_cast<uint8_t>((frame.remote() ? 0xD0 : 0xC0) | (frame.extended() ? 0x20 : 0) | n);
    PutId(&packet[2], frame.id, idBytes);
    std::copy_n(frame.data.begin(), n, packet.begin() + 2 + idBytes);
    packet.back() = DATA_PACKET_END;
    return packet;
}

SettingsPacket BuildSettingsPacket(uint8_t command, std::span<const uint8_t> fields) {
    SettingsPacket packet{};
    packet[0] = PACKET_START;
    packet[1] = SETTINGS_MARK;
    packet[2] = command;
    // Fields past 16 are dropped; fewer leave the rest zero.
    std::copy_n(fields.begin(), std::min<size_t>(fields.size(), 16), packet.begin() + 3);
    packet[19] = ChecksumOf(packet, 19);
    return packet;
}

SettingsPacket BuildFramePacket(const CanFrame& frame) {
    std::array<uint8_t, 16> f{};
    const uint8_t n = std::min<uint8_t>(frame.length, 8);
    // Fields land at packet offsets 3 (format), 4 (type), 5..8 (id), 9 (length), 10..17 (data),
    // the layout DecodeFramePacket reads.
    f[0] = static_cast<uint8_t>(frame.format);
    f[1] = static_cast<uint8_t>(frame.type);
    PutId(&f[2], frame.id, 4);
    f[6] = n;
    std::copy_n(frame.data.begin(), n, f.begin() + 7);
    return BuildSettingsPacket(CMD_FRAME, f);
}

// No fields: every byte from 3 to 18 is zero, so the checksum equals the command, 0x04.
SettingsPacket BuildBusStateQuery() { return BuildSettingsPacket(CMD_BUS_STATE, {}); }

SettingsPacket BuildComBaudPacket(uint8_t rateCode) {
    const uint8_t f[] = {rateCode};
    return BuildSettingsPacket(CMD_COM_BAUD, f);
}

SettingsPacket BuildTransparentPacket(const TransparentSetup& setup) {
    std::array<uint8_t, 10> f{};
    // The mode byte that cancels transparent mode is 0xAA; 0x00 sets it up.
    f[0] = setup.cancel ? 0xAA : 0x00;
    f[1] = static_cast<uint8_t>(setup.format);
    PutId(&f[2], setup.remoteId, 4);
    PutId(&f[6], setup.localId, 4);
    return BuildSettingsPacket(CMD_TRANSPARENT, f);
}

Bytes BuildReceiveIdsPacket(std::span<const uint32_t> ids) {
    const size_t n = std::min<size_t>(ids.size(), 255);
    // Not a 20-byte packet: AA, 55, command, count, 4 bytes per identifier, checksum; 2
    // identifiers give 13 bytes, summed over bytes 2..11.
    Bytes packet(4 * n + 5, 0);
    packet[0] = PACKET_START;
    packet[1] = SETTINGS_MARK;
    packet[2] = CMD_RECEIVE_IDS;
    // With no identifiers the packet is AA 55 10 00 and a checksum of 0x10.
    packet[3] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i) PutId(&packet[4 + 4 * i], ids[i], 4);
    packet.back() = ChecksumOf(packet, packet.size() - 1);
    return packet;
}

SettingsPacket BuildStartPacket(uint8_t bitRateCode, const StartSettings& s) {
    std::array<uint8_t, 12> f{};
    f[0] = bitRateCode;
    f[1] = static_cast<uint8_t>(s.format);
    PutId(&f[2], s.filterId, 4);
    PutId(&f[6], s.maskId, 4);
    f[10] = s.workMode;
    f[11] = s.noRetransmit ? 1 : 0;
    return BuildSettingsPacket(CMD_START, f);
}

SettingsPacket BuildStartCustomPacket(const CustomTiming& t, const StartSettings& s) {
    std::array<uint8_t, 16> f{};
    // CMD_START's byte 1 means no retransmission; here 1 means retransmission is on.
    f[0] = s.noRetransmit ? 0 : 1;  // the opposite sense of CMD_START's byte
    f[1] = static_cast<uint8_t>(s.format);
    PutId(&f[2], s.filterId, 4);
    PutId(&f[6], s.maskId, 4);
    f[10] = t.sjwEntry;
    f[11] = t.bs1Entry;
    f[12] = t.bs2Entry;
    // Prescaler low byte first, in fields 13 and 14.
    f[13] = static_cast<uint8_t>(t.prescaler);
    f[14] = static_cast<uint8_t>(t.prescaler >> 8);
    f[15] = s.workMode;
    return BuildSettingsPacket(CMD_START_CUSTOM, f);
}

CanFrame DecodeDataPacket(std::span<const uint8_t> packet) {
    CanFrame frame;
    // A packet of one byte or none reads as type 0: a standard data frame of length 0.
    const uint8_t t = packet.size() > 1 ? packet[1] : 0;
    frame.format = (t & 0x20) ? FrameFormat::Extended : FrameFormat::Standard;
    frame.type = (t & 0x10) ? FrameType::Remote : FrameType::Data;
    // The claimed length is kept as it is, up to 15, even when fewer bytes arrived.
    frame.length = t & 0x0F;
    const int idBytes = frame.extended() ? 4 : 2;
    const size_t header = 2 + static_cast<size_t>(idBytes);
    // Identifier and data are read only when there is room for the end byte after the header;
    // otherwise the frame keeps id and data untouched.
    if (packet.size() < header + 1) return frame;
    frame.id = GetId(&packet[2], idBytes);
    // Data taken is the smallest of the claimed length, the bytes between header and end byte, and
    // 15: a 13-byte packet with type 0xC8 gives min(8, 13 - 4 - 1, 15) = 8.
    frame.carried = static_cast<uint8_t>(std::min<size_t>({frame.length, packet.size() - header - 1, 15}));
    std::copy_n(packet.begin() + static_cast<long>(header), frame.carried, frame.data.begin());
    return frame;
}

CanFrame DecodeFramePacket(const SettingsPacket& p) {
    CanFrame frame;
    // Only 1 means standard and data; any other byte reads as extended and remote.
    frame.format = p[3] == 1 ? FrameFormat::Standard : FrameFormat::Extended;
    frame.type = p[4] == 1 ? FrameType::Data : FrameType::Remote;
    frame.id = GetId(&p[5], 4);
    frame.length = p[9];
    // length keeps the raw byte, for example 12, while carried stops at 8 so data stays within
    // bytes 10..17.
    frame.carried = std::min<uint8_t>(p[9], 8);
    std::copy_n(p.begin() + 10, frame.carried, frame.data.begin());
    return frame;
}

}  // namespace tovrin
