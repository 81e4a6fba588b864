// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/socketcan_packet.h"

#include <algorithm>

#include "logs/little_endian.h"

namespace tovrin {
namespace {

// Flag bits held in the identifier word alongside the identifier.
constexpr uint32_t EXTENDED_FLAG = 0x80000000;
constexpr uint32_t REMOTE_FLAG = 0x40000000;
constexpr uint32_t ERROR_FLAG = 0x20000000;
constexpr uint8_t FD_FRAME_FLAG = 0x04;
constexpr uint8_t XL_FRAME_FLAG = 0x80;
constexpr size_t HEADER = 8;
constexpr uint8_t CLASSIC_BYTES = 8;

}  // namespace

// An 8-byte header, then 8 data bytes unless the frame is remote. The length byte is capped at 8,
// and a length code of 9 to 15 goes in the last header byte: a length of 12 writes 8 and 12.
std::string SocketCanPacket(const CanFrame& frame) {
    std::string packet;
    AppendBigEndian<uint32_t>(packet,
                              frame.id | (frame.extended() ? EXTENDED_FLAG : 0) | (frame.remote() ? REMOTE_FLAG : 0));
    packet += static_cast<char>(std::min(frame.length, CLASSIC_BYTES));
    packet += '\0';
    packet += '\0';
    packet += static_cast<char>(frame.length > CLASSIC_BYTES ? frame.length : 0);
    if (frame.remote()) return packet;  // no data follows a remote request
    std::string data(CLASSIC_BYTES, '\0');
    // Only the carried bytes are copied, at most 8, and the rest stay zero.
    std::copy_n(frame.data.begin(), std::min(frame.carried, CLASSIC_BYTES), data.begin());
    return packet + data;
}

SocketCanRead ReadSocketCanPacket(std::string_view packet) {
    SocketCanRead read;
    // Under 8 bytes there is neither a frame nor a skipped kind, only a problem.
    if (packet.size() < HEADER) {
        read.problem = "a packet of " + std::to_string(packet.size()) + " bytes, too short for a CAN frame";
        return read;
    }
    const uint32_t head = BigEndianAt<uint32_t>(packet, 0);
    const auto length = static_cast<uint8_t>(packet[4]);
    const auto fdFlags = static_cast<uint8_t>(packet[5]);
    // Checked in order: error frame, then FD (by the flags or a length above 8), then a standard
    // identifier above 7FF. The first match wins and yields no frame.
    if (head & ERROR_FLAG) {
        read.skipped = SkippedKind::ErrorFrame;
    } else if ((fdFlags & (FD_FRAME_FLAG | XL_FRAME_FLAG)) || length > CLASSIC_BYTES) {
        read.skipped = SkippedKind::FdFrame;
    } else if (!(head & EXTENDED_FLAG) && (head & EXTENDED_ID_MAX) > STANDARD_ID_MAX) {
        read.skipped = SkippedKind::WideStandardId;
    }
    if (read.skipped) return read;
    CanFrame frame;
    frame.format = (head & EXTENDED_FLAG) ? FrameFormat::Extended : FrameFormat::Standard;
    frame.id = head & EXTENDED_ID_MAX;
    frame.type = (head & REMOTE_FLAG) ? FrameType::Remote : FrameType::Data;
    const auto lengthCode = static_cast<uint8_t>(packet[7]);
    // A length code is taken only when the length is 8 and the last header byte is 9 to 15: length
    // 8 with code 12 gives 12, and with code 20 it gives 8.
    frame.length = length == CLASSIC_BYTES && lengthCode > CLASSIC_BYTES && lengthCode <= 15 ? lengthCode : length;
    if (!frame.remote()) {
        // The data is checked against the stated length, not against all 8 bytes; a remote frame
        // needs none.
        if (packet.size() < HEADER + length) {
            read.problem = "a packet cut short: " + std::to_string(length) + " data bytes announced, " +
                           std::to_string(packet.size() - HEADER) + " there";
            return read;
        }
        frame.carried = length;
        std::copy_n(packet.begin() + HEADER, length, frame.data.begin());
    }
    read.frame = frame;
    return read;
}

}  // namespace tovrin
