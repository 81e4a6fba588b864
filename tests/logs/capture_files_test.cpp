// SPDX-License-Identifier: GPL-3.0-or-later
// Capture files with the SocketCAN link type, as other writers lay them out: both
// generations, both byte orders, any time resolution, and damaged ones.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "log_fixture.h"
#include "logs/bus_log.h"
#include "logs/little_endian.h"
#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;
using namespace test;
using enum FrameFormat;
using enum FrameType;

// The identifier word with its flag bits is big-endian, followed by the length, the FD flags, a
// zero byte and a code byte. The data is appended exactly as given, so data shorter than the
// length makes a cut-short packet.
std::string CanPacket(uint32_t head, uint8_t length, uint8_t fdFlags, std::vector<uint8_t> data, uint8_t code = 0) {
    std::string packet;
    AppendBigEndian(packet, head);
    packet += static_cast<char>(length);
    packet += static_cast<char>(fdFlags);
    packet += '\0';
    packet += static_cast<char>(code);
    packet.append(data.begin(), data.end());
    return packet;
}

// Rounds up to a multiple of four: 5 bytes gain 3, while 8 gain none.
void Pad(std::string& bytes) { bytes.append((4 - bytes.size() % 4) % 4, '\0'); }

// The body is padded first. The length, written before and after it, counts the body plus the 12
// bytes of type and both lengths.
std::string Block(uint32_t type, std::string body) {
    Pad(body);
    std::string block;
    AppendLittleEndian(block, type);
    AppendLittleEndian(block, static_cast<uint32_t>(body.size() + 12));
    block += body;
    AppendLittleEndian(block, static_cast<uint32_t>(body.size() + 12));
    return block;
}

std::string Section() {
    std::string body;
    AppendLittleEndian<uint32_t>(body, 0x1A2B3C4D);
    AppendLittleEndian<uint16_t>(body, 1);
    AppendLittleEndian<uint16_t>(body, 0);
    AppendLittleEndian<int64_t>(body, -1);
    return Block(0x0A0D0D0A, body);
}

// Without a resolution, stamps count microseconds. Resolution 9 makes them count nanoseconds, as
// interface 1 of the first case shows.
std::string Interface(uint16_t linkType, int resolution = -1) {
    std::string body;
    AppendLittleEndian(body, linkType);
    AppendLittleEndian<uint16_t>(body, 0);
    AppendLittleEndian<uint32_t>(body, 0);
    if (resolution >= 0) {
        AppendLittleEndian<uint16_t>(body, 9);
        AppendLittleEndian<uint16_t>(body, 1);
        body += static_cast<char>(resolution);
        Pad(body);
        AppendLittleEndian<uint32_t>(body, 0);
    }
    return Block(1, body);
}

// The 64-bit stamp is split into high and low halves. A direction of 2 reads with the last
// argument true, while 1 or no option reads false.
std::string PacketBlock(uint32_t interface, uint64_t stamp, const std::string& packet, int direction = -1) {
    std::string body;
    AppendLittleEndian(body, interface);
    AppendLittleEndian(body, static_cast<uint32_t>(stamp >> 32));
    AppendLittleEndian(body, static_cast<uint32_t>(stamp));
    AppendLittleEndian(body, static_cast<uint32_t>(packet.size()));
    AppendLittleEndian(body, static_cast<uint32_t>(packet.size()));
    body += packet;
    Pad(body);
    if (direction >= 0) {
        AppendLittleEndian<uint16_t>(body, 2);
        AppendLittleEndian<uint16_t>(body, 4);
        AppendLittleEndian(body, static_cast<uint32_t>(direction));
        AppendLittleEndian<uint32_t>(body, 0);
    }
    return Block(6, body);
}

// A classic capture file: its header in either byte order, with µs or ns times.
std::string PcapHeader(bool bigEndian, bool nanos, uint32_t linkType = 227) {
    std::string header;
    const uint32_t magic = nanos ? 0xA1B23C4D : 0xA1B2C3D4;
    const auto u32 = [&](uint32_t v) { bigEndian ? AppendBigEndian(header, v) : AppendLittleEndian(header, v); };
    u32(magic);
    u32(0x00020004);  // versions 2 and 4 as two 16-bit fields, in the file's order
    u32(0);
    u32(0);
    u32(65535);
    u32(linkType);
    return header;
}

// The fraction counts microseconds or nanoseconds, as the header's magic chose.
std::string PcapRecord(bool bigEndian, uint32_t seconds, uint32_t fraction, const std::string& packet) {
    std::string record;
    const auto u32 = [&](uint32_t v) { bigEndian ? AppendBigEndian(record, v) : AppendLittleEndian(record, v); };
    u32(seconds);
    u32(fraction);
    u32(static_cast<uint32_t>(packet.size()));
    u32(static_cast<uint32_t>(packet.size()));
    return record + packet;
}

struct CaptureCase {
    const char* name;
    LogFormat format;
    std::string bytes;
    std::vector<FrameEvent> frames;
    std::vector<std::string> problems;
    std::string skipped;
};

// Flag bits in CanPacket's identifier word: extended, remote and error.
constexpr uint32_t EFF = 0x80000000, RTR = 0x40000000, ERR = 0x20000000;

std::vector<CaptureCase> Cases() {
    // Interface 0 counts microseconds and reads as channel 1. Interface 1 counts nanoseconds and
    // reads as channel 2. Interface 2 has link type 1, and its packet is passed over without a
    // problem.
    const std::string twoInterfaces = Section() + Interface(227) + Interface(227, 9) + Interface(1);
    const std::string first = PacketBlock(0, 1796997807'045123, CanPacket(0x123, 2, 0, {0x11, 0x22}), 1);
    // Nanosecond stamps round to the nearest microsecond: 045124'499 goes down and 045124'500 goes
    // up. The 5 zero bytes give the extended frame its 3 data bytes, and code 13 on an 8-byte
    // packet gives length 13. The cut-short packet's block is at 28 + 20 + 48 + 52 + 40 = 188.
    // After the 13-byte block, the valid block still gives nothing. Pcap records keep file order,
    // and 48 is the 24-byte header plus the 24-byte first record.
    return {
        {"PcapngWithTwoInterfacesAndNanoseconds",
         LogFormat::Pcapng,
         twoInterfaces + first +
             PacketBlock(1, 1796997807'045124'499ULL,
                         CanPacket(EFF | 0x18FF0001, 3, 0, {}, 0).append(std::string(5, '\0')), 2) +
             PacketBlock(1, 1796997807'045124'500ULL, CanPacket(RTR | 0x7FF, 4, 0, {}), 1) +
             PacketBlock(2, 5, "not a CAN frame at all") +
             PacketBlock(0, 0, CanPacket(0x1, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 13)),
         {OnChannel(1, Logged(1796997807'045123, 0x123, Standard, Data, 2, {0x11, 0x22}, false)),
          OnChannel(2, Logged(1796997807'045124, 0x18FF0001, Extended, Data, 3, {0, 0, 0}, true)),
          OnChannel(2, Logged(1796997807'045125, 0x7FF, Standard, Remote, 4, {}, false)),
          OnChannel(1, Logged(0, 0x1, Standard, Data, 13, {1, 2, 3, 4, 5, 6, 7, 8}, false))},
         {},
         ""},
        {"PcapngFramesAClassicBusCannotCarry",
         LogFormat::Pcapng,
         Section() + Interface(227) + PacketBlock(0, 1, CanPacket(ERR | 0x4, 8, 0, std::vector<uint8_t>(8, 0))) +
             PacketBlock(0, 2, CanPacket(0x123, 12, 0x04, std::vector<uint8_t>(12, 1))) +
             PacketBlock(0, 3, CanPacket(0x800, 0, 0, {})) + PacketBlock(0, 4, CanPacket(0x123, 2, 0, {0x5A})),
         {},
         {"bus: offset 188: a packet cut short: 2 data bytes announced, 1 there"},
         "skipped 1 CAN FD frame, 1 error frame, 1 frame with a standard identifier above 7FF"},
        {"PcapngWithABlockOfAnImpossibleLength",
         LogFormat::Pcapng,
         Section() + Interface(227) + first + std::string("\x06\0\0\0\x0D\0\0\0", 8) + first,
         {OnChannel(1, Logged(1796997807'045123, 0x123, Standard, Data, 2, {0x11, 0x22}, false))},
         {"bus: offset " + std::to_string(Section().size() + Interface(227).size() + first.size()) +
          ": a block of 13 bytes; the rest cannot be read"},
         ""},
        {"PcapBigEndianWithNanoseconds",
         LogFormat::Pcap,
         PcapHeader(true, true) + PcapRecord(true, 1796997807, 45'123'500, CanPacket(EFF | 0x1, 1, 0, {0xFF})) +
             PcapRecord(true, 1796997807, 45'123'499, CanPacket(0x2, 0, 0, {})),
         {Logged(1796997807'045124, 0x1, Extended, Data, 1, {0xFF}, false),
          Logged(1796997807'045123, 0x2, Standard, Data, 0, {}, false)},
         {},
         ""},
        {"PcapTruncated",
         LogFormat::Pcap,
         PcapHeader(false, false) + PcapRecord(false, 1, 2, CanPacket(0x2, 0, 0, {})) +
             PcapRecord(false, 1, 3, CanPacket(0x3, 0, 0, {})).substr(0, 20),
         {Logged(1'000002, 0x2, Standard, Data, 0, {}, false)},
         {"bus: offset 48: the file ends inside a record"},
         ""},
        {"PcapOfAnotherLinkType",
         LogFormat::Pcap,
         PcapHeader(false, false, 1) + PcapRecord(false, 1, 2, CanPacket(0x2, 0, 0, {})),
         {},
         {"bus: offset 0: link type 1 holds no CAN frames"},
         ""},
    };
}

class CaptureFiles : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureFiles, GiveTheirFramesAndNameWhatIsDamagedWithItsOffset) {
    const auto& c = GetParam();
    ExpectRead(GetParam().format, "bus", c.bytes, {c.frames, c.problems, c.skipped});
}

INSTANTIATE_TEST_SUITE_P(Each, CaptureFiles, ::testing::ValuesIn(Cases()), CaseName());

}  // namespace
}  // namespace tovrin
