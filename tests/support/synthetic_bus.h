// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

#include "analysis/bit_field.h"
#include "analysis/checksum8.h"
#include "frame/frame_event.h"

namespace tovrin::test {

// A bus made up the way real networks are laid out, for measuring signal discovery
// against layouts known in advance.

enum class SyntheticKind : uint8_t { Value, Counter, Checksum, Flag, Enum };

// How a value moves from frame to frame.
enum class ValueMotion : uint8_t { Smooth, Ramp, Steps };

struct SyntheticSignal {
    SyntheticKind kind = SyntheticKind::Value;
    BitField field;
    bool isSigned = false;
    ValueMotion motion = ValueMotion::Smooth;
    // A counter: added every frame, modulo `modulus`.
    uint32_t step = 1;
    uint32_t modulus = 16;
    // A checksum over bytes first..last, computed with `init` and `finalXor` (for xor
    // and sum only `init` counts: it is xored or added).
    ChecksumAlgorithm algorithm = ChecksumAlgorithm::Xor;
    uint8_t firstByte = 0;
    uint8_t lastByte = 0;
    uint8_t init = 0;
    uint8_t finalXor = 0;
};

struct SyntheticMessage {
    uint32_t id = 0;
    bool extended = false;
    uint8_t length = 8;
    uint32_t cycleMs = 100;
    std::vector<SyntheticSignal> signalDefs;  // checksums last: they cover the others
};

struct SyntheticBusShape {
    int messages = 200;
    uint64_t seed = 1;
};

// Messages of mostly 8 bytes, Intel, Motorola and a few mixed, with values of 2-32
// bits (signed and unsigned), flags, enumerations, counters and checksums, packed with
// and without gaps. Every bit of a signal can change: values reach their top bit and
// enumerations their highest one, or nothing could tell where a signal ends.
std::vector<SyntheticMessage> GenerateLayouts(const SyntheticBusShape& shape);

// Writes the low bits of `raw` into a field of the little-endian reading of 8 bytes.
void PutField(uint64_t& little, const BitField& field, uint64_t raw);

// One message's frames, frame after frame.
class SyntheticTraffic {
public:
    SyntheticTraffic(const SyntheticMessage& message, uint64_t seed);
    ~SyntheticTraffic();
    SyntheticTraffic(SyntheticTraffic&&) noexcept;
    SyntheticTraffic& operator=(SyntheticTraffic&&) noexcept;

    CanFrame Next();

private:
    struct Motion;
    const SyntheticMessage* m_message;
    std::vector<std::unique_ptr<Motion>> m_motions;  // by signal
};

// The frames of every message, `framesPerMessage` each at its cycle time, in time order.
class SyntheticBus {
public:
    SyntheticBus(const std::vector<SyntheticMessage>& messages, int framesPerMessage, uint64_t seed);
    bool Next(FrameEvent& event);

private:
    struct Due {
        int64_t micros;
        size_t message;
        bool operator>(const Due& other) const { return micros > other.micros; }
    };
    const std::vector<SyntheticMessage>& m_messages;
    std::vector<SyntheticTraffic> m_traffic;
    std::vector<int> m_left;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> m_due;
};

}  // namespace tovrin::test
