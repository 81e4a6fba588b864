// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/pcap_reader.h"

#include "logs/little_endian.h"
#include "logs/log_fields.h"
#include "logs/socketcan_packet.h"

namespace tovrin {
namespace {

constexpr size_t FILE_HEADER = 24;
constexpr size_t RECORD_HEADER = 16;
constexpr uint32_t MICROS_MAGIC = 0xA1B2C3D4;
constexpr uint32_t NANOS_MAGIC = 0xA1B23C4D;
// A record claiming more captured bytes ends the reading, so Peek is never asked for an unbounded
// window.
constexpr uint32_t CAPTURE_MAX = 1 << 18;

}  // namespace

void PcapReader::Stop(const std::string& why) {
    TellProblem(m_report, m_name + ": offset " + std::to_string(m_window.Offset()) + ": " + why);
    m_stopped = true;
}

bool PcapReader::ReadHeader() {
    const std::string_view header = m_window.Peek(FILE_HEADER);
    // The comma expression reports the stop and returns false in one statement.
    if (header.size() < FILE_HEADER) return Stop("the file ends inside its header"), false;
    const uint32_t little = LittleEndianAt<uint32_t>(header, 0), big = BigEndianAt<uint32_t>(header, 0);
    // The magic is read both ways, and whichever order shows a known magic decides how every later
    // field is read.
    m_bigEndian = big == MICROS_MAGIC || big == NANOS_MAGIC;
    m_nanos = (m_bigEndian ? big : little) == NANOS_MAGIC;
    if (!m_bigEndian && little != MICROS_MAGIC && little != NANOS_MAGIC) return Stop("not a capture file"), false;
    const uint32_t linkType = m_bigEndian ? BigEndianAt<uint32_t>(header, 20) : LittleEndianAt<uint32_t>(header, 20);
    // Only the low 16 bits of the field name the link type; the upper bits are left aside.
    if ((linkType & 0xFFFF) != SOCKETCAN_LINK_TYPE)
        return Stop("link type " + std::to_string(linkType & 0xFFFF) + " holds no CAN frames"), false;
    m_window.Skip(FILE_HEADER);
    return true;
}

bool PcapReader::Next(FrameEvent& logged) {
    if (!m_started) {
        m_started = true;
        if (!ReadHeader()) return false;
    }
    while (!m_stopped) {
        const std::string_view head = m_window.Peek(RECORD_HEADER);
        // An empty peek is a clean end between records; a partial header means the file is
        // damaged.
        if (head.empty()) return false;
        if (head.size() < RECORD_HEADER) return Stop("the file ends inside a record's header"), false;
        const auto field = [&](size_t at) {
            return m_bigEndian ? BigEndianAt<uint32_t>(head, at) : LittleEndianAt<uint32_t>(head, at);
        };
        const uint32_t seconds = field(0), fraction = field(4), captured = field(8);
        if (captured > CAPTURE_MAX) return Stop("a record of " + std::to_string(captured) + " bytes"), false;
        const std::string_view record = m_window.Peek(RECORD_HEADER + captured);
        if (record.size() < RECORD_HEADER + captured) return Stop("the file ends inside a record"), false;
        const SocketCanRead read = ReadSocketCanPacket(record.substr(RECORD_HEADER));
        // The offset is taken before skipping, so a problem names where its record began.
        const uint64_t offset = m_window.Offset();
        m_window.Skip(RECORD_HEADER + captured);
        if (read.skipped) m_report.skipped.Add(*read.skipped);
        if (!read.problem.empty())
            TellProblem(m_report, m_name + ": offset " + std::to_string(offset) + ": " + read.problem);
        // A record that yields no frame is passed over, and the loop reads the next one.
        if (!read.frame) continue;
        logged = FrameEvent{};
        logged.frame = *read.frame;
        // Nanoseconds round to the nearest microsecond: 1,499,500 ns gives 1,500 µs, and 1,499,499
        // ns gives 1,499 µs.
        const int64_t micros = m_nanos ? (fraction + 500) / 1000 : fraction;
        // The seconds field is unsigned 32-bit, so the product fits in int64 before the cap at
        // LOG_MICROS_MAX.
        logged.epochMicros = std::min<int64_t>(static_cast<int64_t>(seconds) * 1'000'000 + micros, LOG_MICROS_MAX);
        return true;
    }
    return false;
}

}  // namespace tovrin
