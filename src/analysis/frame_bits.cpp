// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frame_bits.h"

#include <algorithm>
#include <array>

namespace tovrin {
namespace {

constexpr uint16_t CRC15_POLYNOMIAL = 0x4599;
constexpr uint16_t CRC15_MASK = 0x7FFF;
// CRC delimiter, ACK slot, ACK delimiter, end of frame and intermission: never stuffed.
constexpr int UNSTUFFED_TAIL_BITS = 3 + 7 + 3;
constexpr int STANDARD_STUFFABLE_BITS = 34;  // SOF through CRC without data
constexpr int EXTENDED_STUFFABLE_BITS = 54;

// The register after eight zero bits, starting from `index` in its top byte.
constexpr std::array<uint16_t, 256> MakeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (int index = 0; index < 256; ++index) {
        uint16_t crc = static_cast<uint16_t>(index << 7);
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = crc & 0x4000;
            crc = static_cast<uint16_t>((crc << 1) & CRC15_MASK);
            if (top) crc ^= CRC15_POLYNOMIAL;
        }
        table[index] = crc;
    }
    return table;
}
constexpr std::array<uint16_t, 256> CRC_TABLE = MakeCrcTable();

uint16_t CrcStep(uint16_t crc, uint8_t byte) {
    return static_cast<uint16_t>(((crc << 8) & CRC15_MASK) ^ CRC_TABLE[((crc >> 7) ^ byte) & 0xFF]);
}

// The stuffing run as a state: IDLE before start of frame (recessive ones change
// nothing), then runs of 1..4 equal bits, zeros as 1..4 and ones as 5..8. A fifth
// equal bit costs a stuff bit of the other value, which starts the next run.
constexpr uint8_t IDLE = 0;
constexpr uint8_t RunState(int value, int length) { return static_cast<uint8_t>(value * 4 + length); }

struct StuffStep {
    uint8_t state;
    uint8_t stuffBits;
};

constexpr StuffStep StuffBit(uint8_t state, int bit) {
    if (state == IDLE) return {bit ? IDLE : RunState(0, 1), 0};
    const int value = (state - 1) / 4;
    const int length = (state - 1) % 4 + 1;
    if (bit != value) return {RunState(bit, 1), 0};
    if (length == 4) return {RunState(!value, 1), 1};
    return {RunState(value, length + 1), 0};
}

constexpr int STUFF_STATES = 9;
// Per state and byte (sent most significant bit first): the state after it, and in
// the high nibble the stuff bits it cost.
constexpr std::array<std::array<uint8_t, 256>, STUFF_STATES> MakeStuffTable() {
    std::array<std::array<uint8_t, 256>, STUFF_STATES> table{};
    for (int state = 0; state < STUFF_STATES; ++state) {
        for (int byte = 0; byte < 256; ++byte) {
            StuffStep step{static_cast<uint8_t>(state), 0};
            int stuffed = 0;
            for (int bit = 7; bit >= 0; --bit) {
                step = StuffBit(step.state, (byte >> bit) & 1);
                stuffed += step.stuffBits;
            }
            table[state][byte] = static_cast<uint8_t>(step.state | stuffed << 4);
        }
    }
    return table;
}
constexpr auto STUFF_TABLE = MakeStuffTable();

// The bits up to the data, right-aligned in whole bytes: zeros fill the front, which
// leave the CRC as it is.
struct Header {
    uint64_t bits;
    int bytes;
    uint8_t fillMask;  // the fill bits of the first byte
    int stuffable;     // SOF through CRC without data
};

Header HeaderOf(const CanFrame& frame) {
    const uint64_t remote = frame.remote() ? 1 : 0;
    const uint64_t dlc = frame.length & 0x0F;
    const uint64_t id = BusIdentifier(frame);
    if (!frame.extended()) {
        // SOF, 11-bit identifier, RTR, IDE, r0, DLC: 19 bits behind 5 fill bits.
        return {id << 7 | remote << 6 | dlc, 3, 0xF8, STANDARD_STUFFABLE_BITS};
    }
    // SOF, base identifier, SRR and IDE (recessive), extension, RTR, r1, r0, DLC: 39
    // bits behind 1 fill bit.
    const uint64_t base = id >> 18;
    const uint64_t extension = id & 0x3FFFF;
    return {base << 27 | 1ull << 26 | 1ull << 25 | extension << 7 | remote << 6 | dlc, 5, 0x80,
            EXTENDED_STUFFABLE_BITS};
}

}  // namespace

WireLength MeasureOnWire(const CanFrame& frame) {
    const Header header = HeaderOf(frame);
    const int dataBytes = frame.remote() ? 0 : std::min<int>(frame.length, 8);
    std::array<uint8_t, 5 + 8 + 2> bytes{};
    int count = 0;
    for (int i = header.bytes - 1; i >= 0; --i) bytes[count++] = static_cast<uint8_t>(header.bits >> (8 * i));
    for (int i = 0; i < dataBytes; ++i) bytes[count++] = i < frame.carried ? frame.data[i] : 0;

    uint16_t crc = 0;
    for (int i = 0; i < count; ++i) crc = CrcStep(crc, bytes[i]);

    // For stuffing the fill bits are idle ones; after the 15 CRC bits comes one bit
    // unlike the last, which ends a run without completing it.
    bytes[0] |= header.fillMask;
    bytes[count++] = static_cast<uint8_t>(crc >> 7);
    bytes[count++] = static_cast<uint8_t>((crc & 0x7F) << 1 | (~crc & 1));
    uint8_t state = IDLE;
    int stuffBits = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t step = STUFF_TABLE[state][bytes[i]];
        state = step & 0x0F;
        stuffBits += step >> 4;
    }
    const int stuffable = header.stuffable + 8 * dataBytes;
    return {crc, stuffBits, stuffable + stuffBits + UNSTUFFED_TAIL_BITS};
}

}  // namespace tovrin
