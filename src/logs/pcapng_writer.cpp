// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/pcapng_writer.h"

#include <algorithm>

#include "logs/little_endian.h"
#include "logs/pcapng_layout.h"
#include "logs/socketcan_packet.h"

namespace tovrin {
namespace {

constexpr uint32_t SNAP_LENGTH = 262144;

// Zero bytes up to the next multiple of four: a size of 13 gets 3 bytes and a size of 16 gets
// none.
void Pad(std::string& bytes) { bytes.append((4 - bytes.size() % 4) % 4, '\0'); }

// The option's length field holds the unpadded value size, and the padding comes after the value.
void AppendOption(std::string& bytes, uint16_t code, std::string_view value) {
    AppendLittleEndian(bytes, code);
    AppendLittleEndian(bytes, static_cast<uint16_t>(value.size()));
    bytes += value;
    Pad(bytes);
}

// The length counts the type word, both length words and the padded body: a 5-byte body pads to 8,
// giving a length of 20.
std::string Block(uint32_t type, std::string body) {
    Pad(body);
    const auto length = static_cast<uint32_t>(body.size() + 12);
    std::string block;
    AppendLittleEndian(block, type);
    AppendLittleEndian(block, length);
    block += body;
    AppendLittleEndian(block, length);
    return block;
}

// The body holds the link type, a zero reserved field and the snap length, then the name,
// microsecond resolution and the end option. Names count from 0, so index 0 is "can0".
std::string InterfaceBlock(unsigned index) {
    std::string body;
    AppendLittleEndian(body, SOCKETCAN_LINK_TYPE);
    AppendLittleEndian<uint16_t>(body, 0);
    AppendLittleEndian(body, SNAP_LENGTH);
    AppendOption(body, PCAPNG_IF_NAME, "can" + std::to_string(index));
    AppendOption(body, PCAPNG_IF_TSRESOL, std::string(1, static_cast<char>(PCAPNG_MICROSECONDS)));
    AppendOption(body, 0, "");
    return Block(PCAPNG_INTERFACE, body);
}

}  // namespace

// Resetting the count makes a new section declare its interfaces again. The body is the byte-order
// magic, version 1.0 and a section length of -1.
std::string PcapngLog::Opening() {
    m_interfaces = 0;
    std::string body;
    AppendLittleEndian(body, PCAPNG_BYTE_ORDER_MAGIC);
    AppendLittleEndian<uint16_t>(body, 1);
    AppendLittleEndian<uint16_t>(body, 0);
    AppendLittleEndian<int64_t>(body, -1);  // section length not known
    return Block(PCAPNG_SECTION_HEADER, body);
}

std::string PcapngLog::FrameLines(const FrameEvent& logged) {
    std::string bytes;
    // Channel 0 is written as channel 1.
    const unsigned channel = std::max<unsigned>(logged.channel, 1);
    while (m_interfaces < channel) bytes += InterfaceBlock(m_interfaces++);
    // A negative time is written as 0, and the 64-bit microseconds are split into high and low
    // words.
    const auto micros = static_cast<uint64_t>(std::max<int64_t>(logged.epochMicros, 0));
    const std::string packet = SocketCanPacket(logged.frame);
    std::string body;
    AppendLittleEndian(body, static_cast<uint32_t>(channel - 1));
    AppendLittleEndian(body, static_cast<uint32_t>(micros >> 32));
    AppendLittleEndian(body, static_cast<uint32_t>(micros & 0xFFFFFFFF));
    AppendLittleEndian(body, static_cast<uint32_t>(packet.size()));
    AppendLittleEndian(body, static_cast<uint32_t>(packet.size()));
    body += packet;
    Pad(body);
    std::string flags;
    // The flags option always states a direction: outbound if sent, inbound otherwise.
    AppendLittleEndian(flags, logged.sent ? PCAPNG_OUTBOUND : PCAPNG_INBOUND);
    AppendOption(body, PCAPNG_EPB_FLAGS, flags);
    AppendOption(body, 0, "");
    return bytes + Block(PCAPNG_ENHANCED_PACKET, body);
}

}  // namespace tovrin
