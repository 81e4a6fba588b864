// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/pcap_writer.h"

#include <algorithm>

#include "logs/little_endian.h"
#include "logs/socketcan_packet.h"

namespace tovrin {
namespace {
// The pcap magic for microsecond time stamps, written little-endian like every field after it, so
// a reader finds the file's byte order here.
constexpr uint32_t MICROS_MAGIC = 0xA1B2C3D4;
constexpr uint32_t SNAP_LENGTH = 262144;
}  // namespace

// The 24-byte file header: magic, version 2.4, a zone offset and an accuracy of 0, the snap
// length, then the SocketCAN link type.
std::string PcapLog::Opening() {
    std::string header;
    AppendLittleEndian(header, MICROS_MAGIC);
    AppendLittleEndian<uint16_t>(header, 2);
    AppendLittleEndian<uint16_t>(header, 4);
    AppendLittleEndian<int32_t>(header, 0);
    AppendLittleEndian<uint32_t>(header, 0);
    AppendLittleEndian(header, SNAP_LENGTH);
    AppendLittleEndian<uint32_t>(header, SOCKETCAN_LINK_TYPE);
    return header;
}

std::string PcapLog::FrameLines(const FrameEvent& logged) {
    // Negative times become 0 because the record's seconds field is unsigned; 1'500'000 µs gives a
    // seconds field of 1 and a micros field of 500000.
    const int64_t micros = std::max<int64_t>(logged.epochMicros, 0);
    const std::string packet = SocketCanPacket(logged.frame);
    std::string record;
    AppendLittleEndian(record, static_cast<uint32_t>(micros / 1'000'000));
    AppendLittleEndian(record, static_cast<uint32_t>(micros % 1'000'000));
    // The captured and original lengths are the same, since no packet is cut to the snap length.
    AppendLittleEndian(record, static_cast<uint32_t>(packet.size()));
    AppendLittleEndian(record, static_cast<uint32_t>(packet.size()));
    return record + packet;
}

}  // namespace tovrin
