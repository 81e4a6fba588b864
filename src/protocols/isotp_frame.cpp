// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/isotp_frame.h"

#include <algorithm>
#include <array>

namespace tovrin {
namespace {

// The largest length the 12-bit field of a classic first frame holds; longer messages need the
// escape form.
constexpr uint32_t CLASSIC_LENGTH_MAX = 4095;
constexpr size_t CLASSIC_FRAME = 8;

IsoTpRead Fault(const char* why) { return {std::nullopt, why}; }

IsoTpRead ReadSingle(std::span<const uint8_t> bytes) {
    IsoTpFrame frame;
    size_t start = 1;
    // The low nibble of the first byte is the length: "03 22 F1 90 55 ..." gives length 3 and
    // payload 22 F1 90.
    frame.length = bytes[0] & 0x0F;
    if (frame.length == 0) {
        // The escape form exists only in frames longer than a classic one.
        if (bytes.size() <= CLASSIC_FRAME) return Fault("single frame of length 0");
        frame.length = bytes[1];
        start = 2;
        if (frame.length == 0) return Fault("single frame of length 0");
    }
    // start never exceeds the span's size here, since the escape needs more than 8 bytes, so the
    // subtraction cannot wrap.
    if (frame.length > bytes.size() - start) return Fault("single frame longer than its frame");
    frame.payload = bytes.subspan(start, frame.length);
    return {frame, nullptr};
}

IsoTpRead ReadFirst(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) return Fault("first frame without its length");
    IsoTpFrame frame;
    frame.kind = IsoTpFrameKind::First;
    // Twelve bits from the low nibble and the next byte: "10 14" announces 20 bytes.
    frame.length = (bytes[0] & 0x0Fu) << 8 | bytes[1];
    size_t start = 2;
    if (frame.length == 0) {
        if (bytes.size() < 6) return Fault("first frame without its length");
        // A big-endian 32-bit length, which must exceed 4095 or the short form would have held it.
        frame.length = uint32_t{bytes[2]} << 24 | uint32_t{bytes[3]} << 16 | uint32_t{bytes[4]} << 8 | bytes[5];
        start = 6;
        if (frame.length <= CLASSIC_LENGTH_MAX) return Fault("first frame escape for a short length");
    }
    // A message that fits one single frame of this size is never sent as a first frame.
    if (frame.length < bytes.size()) return Fault("first frame for a message that fits a single frame");
    // The payload runs to the end of the frame, padding included.
    frame.payload = bytes.subspan(start);
    return {frame, nullptr};
}

}  // namespace

IsoTpRead ReadIsoTpFrame(std::span<const uint8_t> bytes) {
    // An empty span has no type nibble to read.
    if (bytes.empty()) return Fault("frame without data");
    const uint8_t type = bytes[0] >> 4;
    switch (type) {
        case 0:
            return ReadSingle(bytes);
        case 1:
            return ReadFirst(bytes);
        case 2: {
            IsoTpFrame frame;
            frame.kind = IsoTpFrameKind::Consecutive;
            frame.sequence = bytes[0] & 0x0F;
            // There is no length check: a one-byte consecutive frame gives an empty payload.
            frame.payload = bytes.subspan(1);
            return {frame, nullptr};
        }
        case 3: {
            if (bytes.size() < 3) return Fault("flow control shorter than 3 bytes");
            IsoTpFrame frame;
            frame.kind = IsoTpFrameKind::FlowControl;
            frame.flowStatus = bytes[0] & 0x0F;
            frame.blockSize = bytes[1];
            frame.stMin = bytes[2];
            return {frame, nullptr};
        }
        default:
            return Fault("unknown frame type");
    }
}

uint32_t StMinMicros(uint8_t stMin) {
    // 0x14 gives 20,000 µs, 0xF3 gives 300 µs, and 0x80, 0xF0 or 0xFA all give 127,000 µs.
    if (stMin <= 0x7F) return stMin * 1000u;
    if (stMin >= 0xF1 && stMin <= 0xF9) return (stMin - 0xF0) * 100u;
    return 127'000;
}

size_t IsoTpFrameMaker::FirstRoom(size_t length) const {
    // A 5000-byte message with an address byte leaves 8 - 6 - 1 = 1 byte; a 20-byte one without
    // leaves 6.
    const size_t pci = length > CLASSIC_LENGTH_MAX ? 6 : 2;
    return CLASSIC_FRAME - pci - (from.address ? 1 : 0);
}

CanFrame IsoTpFrameMaker::Frame(std::span<const uint8_t> pci, std::span<const uint8_t> part) const {
    CanFrame frame;
    frame.id = from.id;
    frame.format = from.extended ? FrameFormat::Extended : FrameFormat::Standard;
    size_t n = 0;
    // The layout is the optional address byte, the control bytes, then the payload; with padding
    // the rest up to 8 bytes is filled, otherwise length and carried stop at the last byte
    // written.
    if (from.address) frame.data[n++] = *from.address;
    for (const uint8_t byte : pci) frame.data[n++] = byte;
    for (const uint8_t byte : part) frame.data[n++] = byte;
    if (padding)
        for (; n < CLASSIC_FRAME; ++n) frame.data[n] = *padding;
    frame.length = frame.carried = static_cast<uint8_t>(n);
    return frame;
}

CanFrame IsoTpFrameMaker::Single(std::span<const uint8_t> message) const {
    const std::array<uint8_t, 1> pci{static_cast<uint8_t>(message.size())};
    // At most SingleRoom bytes of the message are copied.
    return Frame(pci, message.first(std::min(message.size(), SingleRoom())));
}

CanFrame IsoTpFrameMaker::First(std::span<const uint8_t> message) const {
    const size_t length = message.size();
    const size_t room = FirstRoom(length);
    if (length > CLASSIC_LENGTH_MAX) {
        const std::array<uint8_t, 6> pci{0x10,
                                         0x00,
                                         static_cast<uint8_t>(length >> 24),
                                         static_cast<uint8_t>(length >> 16),
                                         static_cast<uint8_t>(length >> 8),
                                         static_cast<uint8_t>(length)};
        return Frame(pci, message.first(room));
    }
    // length is at most 4095 here, so its top four bits fit the low nibble beside the type 1: 20
    // bytes give "10 14".
    const std::array<uint8_t, 2> pci{static_cast<uint8_t>(0x10 | length >> 8), static_cast<uint8_t>(length)};
    return Frame(pci, message.first(std::min(length, room)));
}

CanFrame IsoTpFrameMaker::Consecutive(uint8_t sequence, std::span<const uint8_t> part) const {
    // Only the low four bits of the sequence are sent, so sequence 16 goes out as 0x20.
    const std::array<uint8_t, 1> pci{static_cast<uint8_t>(0x20 | (sequence & 0x0F))};
    return Frame(pci, part.first(std::min(part.size(), ConsecutiveRoom())));
}

CanFrame IsoTpFrameMaker::FlowControl(uint8_t status, uint8_t blockSize, uint8_t stMin) const {
    const std::array<uint8_t, 3> pci{static_cast<uint8_t>(0x30 | (status & 0x0F)), blockSize, stMin};
    // A flow control carries no payload; with padding it is still filled to 8 bytes.
    return Frame(pci, {});
}

}  // namespace tovrin
