// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/pcapng_reader.h"

#include <algorithm>
#include <cmath>

#include "logs/little_endian.h"
#include "logs/log_fields.h"
#include "logs/pcapng_layout.h"
#include "logs/socketcan_packet.h"

namespace tovrin {
namespace {

// A block above 16 MiB is taken as a broken length, and Next stops reading there.
constexpr uint32_t BLOCK_MAX = 1 << 24;
constexpr size_t BLOCK_FRAME = 12;  // type, length, and the length again

// 10^n by repeated multiplying; the callers keep n at 19 or less, so the result fits in 64 bits.
uint64_t PowerOfTen(unsigned n) {
    uint64_t value = 1;
    while (n-- > 0) value *= 10;
    return value;
}

// A time stamp in the interface's units as microseconds, rounded to the nearest.
int64_t MicrosOf(uint64_t stamp, uint8_t resolution) {
    // The low seven bits are the exponent, and the top bit chooses base 2 over base 10.
    const unsigned n = resolution & 0x7F;
    constexpr auto LIMIT = static_cast<uint64_t>(LOG_MICROS_MAX);
    if (resolution & 0x80) {  // 2^-n s: a long double holds every 64-bit stamp exactly
        // An exponent above 63 gives a time of 0.
        if (n > 63) return 0;
        const long double micros =
            std::round(static_cast<long double>(stamp) * 1e6L / std::ldexp(1.0L, static_cast<int>(n)));
        // Clamped to the log's largest time; the clamp also holds for a stamp whose microseconds
        // would exceed int64.
        return static_cast<int64_t>(std::min<long double>(micros, LIMIT));
    }
    // Units finer than a microsecond are divided down, rounding halves up; for nanoseconds (n = 9)
    // the divisor is 1000, so a stamp of 2500 gives 3.
    if (n >= PCAPNG_MICROSECONDS) {
        // Past 10^19 the divisor would not fit in 64 bits, so such a stamp gives 0.
        if (n - PCAPNG_MICROSECONDS > 19) return 0;
        const uint64_t divisor = PowerOfTen(n - PCAPNG_MICROSECONDS);
        return static_cast<int64_t>(std::min(stamp / divisor + (stamp % divisor >= (divisor + 1) / 2 ? 1 : 0), LIMIT));
    }
    // Units coarser than a microsecond are multiplied up, saturating before the product can
    // overflow; for milliseconds (n = 3) a stamp of 5 gives 5000.
    const uint64_t factor = PowerOfTen(PCAPNG_MICROSECONDS - n);
    return static_cast<int64_t>(stamp > LIMIT / factor ? LIMIT : stamp * factor);
}

}  // namespace

// Reads in the byte order of the current section, which ReadSectionHeader sets.
uint32_t PcapngReader::U32(std::string_view bytes, size_t at) const {
    return m_bigEndian ? BigEndianAt<uint32_t>(bytes, at) : LittleEndianAt<uint32_t>(bytes, at);
}

uint16_t PcapngReader::U16(std::string_view bytes, size_t at) const {
    return m_bigEndian ? BigEndianAt<uint16_t>(bytes, at) : LittleEndianAt<uint16_t>(bytes, at);
}

void PcapngReader::Tell(uint64_t offset, const std::string& what) {
    TellProblem(m_report, m_name + ": offset " + std::to_string(offset) + ": " + what);
}

// The byte-order magic at offset 8, read big-endian, matches only in a big-endian section.
// Interface indices count within a section, so the list starts over, and channel numbers with it.
void PcapngReader::ReadSectionHeader(std::string_view block) {
    m_bigEndian = BigEndianAt<uint32_t>(block, 8) == PCAPNG_BYTE_ORDER_MAGIC;
    m_interfaces.clear();
}

void PcapngReader::ReadInterface(std::string_view body) {
    // The link type is the body's first two bytes, and a body under 8 bytes counts as not
    // SocketCAN. The resolution is microseconds unless an option says otherwise. The options start
    // after the link type, the reserved field and the snap length.
    Interface interface { body.size() >= 8 && U16(body, 0) == SOCKETCAN_LINK_TYPE, PCAPNG_MICROSECONDS };
    for (size_t at = 8; at + 4 <= body.size();) {
        const uint16_t code = U16(body, at), length = U16(body, at + 2);
        // An option that runs past the body ends the scan, and whatever was found before it is
        // kept.
        if (code == PCAPNG_OPTION_END || at + 4 + length > body.size()) break;
        if (code == PCAPNG_IF_TSRESOL && length >= 1) interface.resolution = static_cast<uint8_t>(body[at + 4]);
        // Option values are padded to four bytes: a 1-byte value moves on by 8.
        at += 4 + (length + 3) / 4 * 4;
    }
    // Every interface is appended, SocketCAN or not, so a packet's interface index keeps matching
    // its place in the list.
    m_interfaces.push_back(interface);
}

bool PcapngReader::ReadPacket(std::string_view body, uint64_t offset, FrameEvent& logged) {
    // The 20 fixed bytes are the interface index, the two stamp words, and the captured and
    // original lengths.
    if (body.size() < 20) return Tell(offset, "a packet block too short for its fields"), false;
    const uint32_t index = U32(body, 0);
    if (index >= m_interfaces.size()) return Tell(offset, "a packet of an interface never described"), false;
    // Packets of other link types are passed over with no report.
    if (!m_interfaces[index].socketCan) return false;
    const uint32_t captured = U32(body, 12);
    // Summed in 64 bits, so a huge captured length cannot wrap past the check.
    if (20 + static_cast<uint64_t>(captured) > body.size())
        return Tell(offset, "a packet longer than its block"), false;
    const SocketCanRead read = ReadSocketCanPacket(body.substr(20, captured));
    // Skipped frames are counted in the report. Problems are told with the block's offset.
    if (read.skipped) m_report.skipped.Add(*read.skipped);
    if (!read.problem.empty()) Tell(offset, read.problem);
    if (!read.frame) return false;
    logged = FrameEvent{};
    logged.frame = *read.frame;
    // The high stamp word is at 4 and the low one at 8, each in the section's byte order.
    const uint64_t stamp = static_cast<uint64_t>(U32(body, 4)) << 32 | U32(body, 8);
    logged.epochMicros = MicrosOf(stamp, m_interfaces[index].resolution);
    // The channel is the interface index plus 1, capped at 255.
    logged.channel = static_cast<uint8_t>(std::min<uint32_t>(index + 1, 255));
    // The options follow the packet data padded to four bytes: a capture of 13 bytes puts them at
    // 36.
    for (size_t at = 20 + (captured + 3) / 4 * 4; at + 4 <= body.size();) {
        const uint16_t code = U16(body, at), length = U16(body, at + 2);
        if (code == PCAPNG_OPTION_END || at + 4 + length > body.size()) break;
        // The direction is the flags' low two bits, and only outbound marks the frame as sent.
        // Inbound or unknown leaves the value that FrameEvent{} gave.
        if (code == PCAPNG_EPB_FLAGS && length >= 4) logged.sent = (U32(body, at + 4) & 3) == PCAPNG_OUTBOUND;
        at += 4 + (length + 3) / 4 * 4;
    }
    return true;
}

// Works through block after block until a packet yields a frame. Once m_stopped is set, every
// later call returns false at once.
bool PcapngReader::Next(FrameEvent& logged) {
    while (!m_stopped) {
        const uint64_t offset = m_window.Offset();
        // Peek does not consume the bytes. Nothing at all left is a clean end with no report.
        const std::string_view head = m_window.Peek(BLOCK_FRAME);
        if (head.empty()) return false;
        if (head.size() < 8) return Tell(offset, "the file ends inside a block's header"), m_stopped = true, false;
        // The type word is read little-endian before the byte order is known. The section header's
        // type reads the same either way.
        const uint32_t type = LittleEndianAt<uint32_t>(head, 0);
        // The section header is parsed before its length is read, so that length is taken in the
        // section's own byte order.
        if (type == PCAPNG_SECTION_HEADER && head.size() >= BLOCK_FRAME) ReadSectionHeader(head);
        const uint32_t length = U32(head, 4);
        // A length that is too small, not a multiple of four or too large leaves no way to find
        // the next block, so reading stops for good.
        if (length < BLOCK_FRAME || length % 4 != 0 || length > BLOCK_MAX) {
            Tell(offset, "a block of " + std::to_string(length) + " bytes; the rest cannot be read");
            return m_stopped = true, false;
        }
        const std::string_view block = m_window.Peek(length);
        if (block.size() < length) {
            Tell(offset, "the file ends inside a block of " + std::to_string(length) + " bytes");
            return m_stopped = true, false;
        }
        const std::string_view body = block.substr(8, length - BLOCK_FRAME);
        // Trailing and leading lengths that differ are reported, but the block is still used.
        if (U32(block, length - 4) != length) Tell(offset, "a block whose two lengths differ");
        bool frame = false;
        if (type == PCAPNG_INTERFACE) ReadInterface(body);
        if (type == PCAPNG_ENHANCED_PACKET) frame = ReadPacket(body, offset, logged);
        // Every block is consumed, whatever its type, before the loop goes on.
        m_window.Skip(length);
        if (frame) return true;
    }
    return false;
}

}  // namespace tovrin
