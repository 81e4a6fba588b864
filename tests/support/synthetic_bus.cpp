// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/synthetic_bus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

namespace tovrin::test {
namespace {

using Random = std::mt19937_64;

// The range is half-open, [low, high), so Chance with p = 0 is never true and with p = 1 always.
double Uniform(Random& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}
// Both ends are included.
int64_t UniformInt(Random& random, int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
}
bool Chance(Random& random, double p) { return Uniform(random, 0, 1) < p; }

template <typename T>
T Pick(Random& random, std::initializer_list<std::pair<T, int>> weighted) {
    // Draws an integer below the sum of weights and walks the list subtracting each weight: with
    // weights 60, 22, 18 a draw of 70 passes the first (70 - 60 = 10) and stops at the second,
    // since 10 < 22.
    int total = 0;
    for (const auto& [value, weight] : weighted) total += weight;
    int left = static_cast<int>(UniformInt(random, 0, total - 1));
    for (const auto& [value, weight] : weighted) {
        if (left < weight) return value;
        left -= weight;
    }
    return weighted.begin()->first;
}

// Positions the message's bytes hold, as a mask in one order's reading.
uint64_t ReadingRoom(ByteOrder order, uint8_t length) {
    // The low 8 * length bits are the message's byte positions, e.g. length 3 gives 0xFFFFFF;
    // length 8 is handled apart because shifting a 64-bit value by 64 is undefined.
    const uint64_t positions = length >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
    return PositionsToReading(order, positions);
}

// Fills a message's free bits with signals, walking one reading from its low end.
class LayoutFiller {
public:
    LayoutFiller(Random& random, SyntheticMessage& message) : m_random(random), m_message(message) {}

    // A field fits when its mask in its own reading lies inside the message's bytes and its
    // positions share nothing with those already taken; keeping m_taken in positions lets fields
    // of different orders be checked against one mask.
    bool Free(const BitField& field) const {
        return (ReadingRoom(field.order, m_message.length) & field.Mask()) == field.Mask() &&
               (m_taken & field.PositionMask()) == 0;
    }
    void Reserve(const BitField& field) { m_taken |= field.PositionMask(); }
    void Take(const SyntheticSignal& signal) {
        Reserve(signal.field);
        m_message.signalDefs.push_back(signal);
    }

    // The longest free run from `low` in the reading, at most `wanted` bits.
    uint8_t RunFrom(ByteOrder order, uint8_t low, uint8_t wanted) const {
        // Grows one bit at a time and stops at `wanted`, at bit 64 or at the first bit that is not
        // free; it gives 0 if `low` itself is taken.
        uint8_t length = 0;
        while (length < wanted && low + length < 64 && Free({order, static_cast<uint8_t>(low + length), 1})) ++length;
        return length;
    }

    void FillFrom(ByteOrder messageOrder, bool mixed) {
        // `low` is an index in the reading chosen for this turn; each turn skips a taken bit,
        // leaves a gap, moves to a byte boundary or places one signal and moves past it.
        for (int low = 0; low < 64;) {
            // In a mixed message the order is drawn again every turn, so neighbouring signals can
            // use different orders.
            const ByteOrder order =
                mixed ? (Chance(m_random, 0.5) ? ByteOrder::Intel : ByteOrder::Motorola) : messageOrder;
            if (!Free({order, static_cast<uint8_t>(low), 1})) {
                ++low;
                continue;
            }
            // 12% of free starting points leave a gap of 1 to 6 bits.
            if (Chance(m_random, 0.12)) {  // reserved bits, never set
                low += static_cast<int>(UniformInt(m_random, 1, 6));
                continue;
            }
            SyntheticSignal signal = RandomSignal();
            // Half of the signals of 8 bits or more that would start mid-byte move to the next
            // byte instead: low 13 becomes (13 + 7) / 8 * 8 = 16.
            if (signal.field.length >= 8 && low % 8 != 0 && Chance(m_random, 0.5)) {
                low = (low + 7) / 8 * 8;  // many signals start on a byte
                continue;
            }
            // `run` is at least 1 because bit `low` was just found free, but it can fall short of
            // the wanted length when a taken bit or the message end comes first.
            const uint8_t run = RunFrom(order, static_cast<uint8_t>(low), signal.field.length);
            // A run of one bit becomes a flag, and an enumeration that was cut short becomes a
            // plain value.
            if (run == 1) {
                signal.kind = SyntheticKind::Flag;
            } else if (run < signal.field.length && signal.kind == SyntheticKind::Enum) {
                signal.kind = SyntheticKind::Value;
            }
            // The field is set to the run actually found, so the signal's length is what fits, not
            // what was drawn.
            signal.field = {order, static_cast<uint8_t>(low), run};
            Take(signal);
            low += run;
        }
    }

private:
    SyntheticSignal RandomSignal() {
        SyntheticSignal signal;
        // Weights 60, 22 and 18: values are most common, then flags, then enumerations; flags keep
        // their length of 1.
        signal.kind = Pick<SyntheticKind>(
            m_random, {{SyntheticKind::Value, 60}, {SyntheticKind::Flag, 22}, {SyntheticKind::Enum, 18}});
        uint8_t length = 1;
        if (signal.kind == SyntheticKind::Value) {
            // Value lengths run from 2 to 32 bits, with 8 and 16 the most likely.
            length = Pick<uint8_t>(
                m_random, {{8, 20}, {16, 18}, {12, 10}, {10, 8}, {4, 5},  {2, 3},  {3, 3},  {5, 3},  {6, 3},  {7, 3},
                           {9, 3},  {11, 3},  {13, 2},  {14, 2}, {15, 2}, {24, 4}, {20, 2}, {18, 1}, {32, 3}, {28, 1}});
            signal.isSigned = Chance(m_random, 0.35);
            signal.motion = Pick<ValueMotion>(
                m_random, {{ValueMotion::Smooth, 50}, {ValueMotion::Ramp, 20}, {ValueMotion::Steps, 30}});
        } else if (signal.kind == SyntheticKind::Enum) {
            // Enumerations are 2 to 4 bits wide.
            length = Pick<uint8_t>(m_random, {{2, 40}, {3, 35}, {4, 25}});
        }
        signal.field.length = length;
        return signal;
    }

    Random& m_random;
    SyntheticMessage& m_message;
    // Byte positions already given to a signal or reserved, in position terms rather than any one
    // reading.
    uint64_t m_taken = 0;
};

// A counter and a checksum where networks with end-to-end protection put them.
void PlaceProtection(Random& random, LayoutFiller& filler, SyntheticMessage& message, ByteOrder order,
                     SyntheticSignal& checksum, bool& hasChecksum) {
    // One roll decides both: below 40 gives a checksum (for 3 bytes or more) and a counter, 40 to
    // 54 a counter only, so a checksum is never placed without the chance of a counter.
    const int roll = static_cast<int>(UniformInt(random, 0, 99));
    hasChecksum = message.length >= 3 && roll < 40;
    const bool hasCounter = roll < 55;
    if (hasChecksum) {
        const bool last = Chance(random, 0.7);
        // 70% of checksums take the last byte and cover bytes 0 to length - 2; the rest take byte
        // 0 and cover 1 to length - 1: for 8 bytes, byte 7 at bit 56 covering 0 to 6.
        const uint8_t byte = last ? message.length - 1 : 0;
        checksum.kind = SyntheticKind::Checksum;
        checksum.field = {ByteOrder::Intel, static_cast<uint8_t>(8 * byte), 8};
        checksum.algorithm = Pick<ChecksumAlgorithm>(random, {{ChecksumAlgorithm::Xor, 1},
                                                              {ChecksumAlgorithm::Sum, 1},
                                                              {ChecksumAlgorithm::Crc8Poly1D, 1},
                                                              {ChecksumAlgorithm::Crc8Poly2F, 1}});
        checksum.firstByte = last ? 0 : 1;
        checksum.lastByte = last ? message.length - 2 : message.length - 1;
        const bool crc =
            checksum.algorithm == ChecksumAlgorithm::Crc8Poly1D || checksum.algorithm == ChecksumAlgorithm::Crc8Poly2F;
        // CRCs mostly start from 0xFF; xor and sum start from 0 or 0xFF equally often.
        checksum.init =
            crc ? Pick<uint8_t>(random, {{0xFF, 7}, {0x00, 3}}) : Pick<uint8_t>(random, {{0, 1}, {0xFF, 1}});
        // A final xor of 0xFF appears only on CRCs with init 0xFF, 70% of the time.
        checksum.finalXor = crc && checksum.init == 0xFF && Chance(random, 0.7) ? 0xFF : 0;
        // GenerateLayouts appends the checksum after FillFrom, which keeps it last in signalDefs.
        filler.Reserve(checksum.field);  // the signal comes last, once the others are known
    }
    if (!hasCounter) return;
    SyntheticSignal counter;
    counter.kind = SyntheticKind::Counter;
    const uint8_t width = Pick<uint8_t>(random, {{4, 60}, {8, 20}, {2, 10}, {3, 10}});
    // 15% of 4-bit counters wrap at 15 and so run 0 to 14; all others wrap at 2^width, e.g. 16 for
    // 4 bits.
    counter.modulus = width == 4 && Chance(random, 0.15) ? 15 : 1u << width;
    // Up to 50 places are tried; if none fits, the message gets no counter.
    for (int tries = 0; tries < 50; ++tries) {
        // The first try puts the counter beside the checksum: byte length - 2 when the checksum is
        // last, byte 1 when it is first, starting at that byte's bit 0.
        const bool nextToChecksum = hasChecksum && tries == 0 && message.length >= 2 && width <= 8;
        const uint8_t byte = nextToChecksum ? (checksum.firstByte == 0 ? message.length - 2 : 1)
                                            : static_cast<uint8_t>(UniformInt(random, 0, message.length - 1));
        // The offset keeps a counter of up to 8 bits inside its byte: a 4-bit counter starts at
        // bit 0 to 4.
        const uint8_t bit =
            nextToChecksum ? 0 : static_cast<uint8_t>(UniformInt(random, 0, 8 - std::min<int>(width, 8)));
        const uint8_t low = static_cast<uint8_t>(ReadingIndex(order, 8u * byte) + bit);
        counter.field = {order, low, width};
        // The low + width check keeps the field within 64 bits before Free is asked.
        if (low + width <= 64 && filler.Free(counter.field)) {
            filler.Take(counter);
            return;
        }
    }
}

}  // namespace

std::vector<SyntheticMessage> GenerateLayouts(const SyntheticBusShape& shape) {
    Random random(shape.seed);
    std::set<uint64_t> used;
    std::vector<SyntheticMessage> messages;
    for (int m = 0; m < shape.messages; ++m) {
        SyntheticMessage message;
        // Draws again until the id is new; the key puts the extended flag in bit 32, so a standard
        // and an extended frame with the same number both count as unused.
        do {
            message.extended = Chance(random, 0.2);
            // 20% of ids are extended, with 24 random low bits under a fixed top; standard ids run
            // 1 to 0x7FF.
            message.id = message.extended ? static_cast<uint32_t>(0x0C000000 | UniformInt(random, 0, 0xFFFFFF))
                                          : static_cast<uint32_t>(UniformInt(random, 1, 0x7FF));
        } while (!used.insert(uint64_t{message.id} | (uint64_t{message.extended} << 32)).second);
        // 80% of messages are 8 bytes long, the rest 1 to 7.
        message.length = Chance(random, 0.8) ? 8 : static_cast<uint8_t>(UniformInt(random, 1, 7));
        message.cycleMs = Pick<uint32_t>(random, {{10, 3}, {20, 3}, {50, 2}, {100, 3}, {200, 1}, {1000, 1}});
        // Styles 0 to 5 are Intel and 6 to 9 Motorola; style 9 also mixes orders in the fill,
        // about one message in ten.
        const int style = static_cast<int>(UniformInt(random, 0, 9));
        const ByteOrder order = style < 6 ? ByteOrder::Intel : ByteOrder::Motorola;
        LayoutFiller filler(random, message);
        SyntheticSignal checksum;
        bool hasChecksum = false;
        // Protection is placed before the fill, so counter and checksum get their usual places and
        // the other signals go around them.
        PlaceProtection(random, filler, message, order, checksum, hasChecksum);
        filler.FillFrom(order, style == 9);
        if (hasChecksum) message.signalDefs.push_back(checksum);
        messages.push_back(std::move(message));
    }
    return messages;
}

// How one signal's raw value moves.
struct SyntheticTraffic::Motion {
    // A reference into the message's signalDefs: the message must outlive the motion.
    const SyntheticSignal& signal;
    // Each signal has its own generator, so one signal's draws do not shift another's.
    Random random;
    int64_t low = 0, high = 0;  // the values it moves between
    int64_t value = 0;
    int64_t frame = 0;
    // Periods are counted in frames, since `t` in NextValue is the frame number.
    double period = 1000, period2 = 3000, phase = 0, phase2 = 0, share2 = 0;
    int noise = 0;
    double changeChance = 0.01;
    int pulse = 0;  // a flag that falls back after this many frames; 0 when it toggles
    int pulseLeft = 0;
    std::vector<int64_t> values;  // an enumeration's
    size_t valueIndex = 0;

    Motion(const SyntheticSignal& s, uint64_t seed) : signal(s), random(seed) {
        const int length = s.field.length;
        switch (s.kind) {
            case SyntheticKind::Value:
                SetUpValue(length);
                break;
            case SyntheticKind::Flag:
                // The chance per frame is log-uniform between 1/3000 and 1/150, so rare and
                // frequent flags are equally represented on a log scale.
                changeChance = std::exp(Uniform(random, std::log(1.0 / 3000), std::log(1.0 / 150)));
                // 30% of flags are pulses that clear themselves after 1 to 20 frames.
                if (Chance(random, 0.3)) pulse = static_cast<int>(UniformInt(random, 1, 20));
                break;
            case SyntheticKind::Enum:
                SetUpEnumeration(length);
                break;
            case SyntheticKind::Counter:
                // A counter starts at a random point in its cycle.
                value = UniformInt(random, 0, s.modulus - 1);
                break;
            // A checksum has no motion of its own; SyntheticTraffic::Next computes it from the
            // frame's bytes.
            case SyntheticKind::Checksum:
                break;
        }
    }

    void SetUpValue(int length) {
        // half is 2^(length - 1): 128 for 8 bits.
        const int64_t half = int64_t{1} << (length - 1);
        if (signal.isSigned) {
            // Crossing zero: the bits above the value's own flip with the sign.
            low = -std::max<int64_t>(1, static_cast<int64_t>(Uniform(random, 0.05, 0.9) * static_cast<double>(half)));
            high =
                std::max<int64_t>(1, static_cast<int64_t>(Uniform(random, 0.05, 0.9) * static_cast<double>(half - 1)));
        } else {
            // Crossing the middle: the top bit takes part.
            const int64_t max = 2 * half - 1;
            // For 8 unsigned bits, low stays at or below 102 and high runs 153 to 254, so the
            // range always reaches across 128 and the top bit changes.
            low = static_cast<int64_t>(Uniform(random, 0, 0.8) * static_cast<double>(half));
            high = half + static_cast<int64_t>(Uniform(random, 0.2, 1.0) * static_cast<double>(max - half));
        }
        period = Uniform(random, 300, 6000);
        period2 = Uniform(random, 2000, 20000);
        phase = Uniform(random, 0, 2 * std::numbers::pi);
        phase2 = Uniform(random, 0, 2 * std::numbers::pi);
        share2 = Uniform(random, 0, 0.4);
        // 40% of values of 10 bits or more get ±1 or ±2 of noise in Smooth motion.
        noise = length >= 10 && Chance(random, 0.4) ? static_cast<int>(UniformInt(random, 1, 2)) : 0;
        // Enough steps that every bit of the value takes both states.
        changeChance = 1.0 / Uniform(random, 100, 600);
        value = UniformInt(random, low, high);
    }

    void SetUpEnumeration(int length) {
        // Between 3 and 8 values, but no more than the width allows: 3 or 4 for 2 bits.
        const int64_t count = UniformInt(random, 3, std::min<int64_t>(8, int64_t{1} << length));
        const uint64_t all = (uint64_t{1} << length) - 1;
        // For 3 bits, {0, 1, 2} is redrawn because the top bit is never 1; {1, 4, 6} is kept.
        for (;;) {  // every bit must take both values, or the enumeration looks shorter
            std::set<int64_t> chosen;
            while (static_cast<int64_t>(chosen.size()) < count)
                chosen.insert(UniformInt(random, 0, static_cast<int64_t>(all)));
            uint64_t ones = 0, zeros = 0;
            for (const int64_t v : chosen) {
                ones |= static_cast<uint64_t>(v);
                zeros |= ~static_cast<uint64_t>(v) & all;
            }
            if (ones == all && zeros == all) {
                // The set gives the values in ascending order, so a neighbour step moves to the
                // next larger or smaller value, wrapping at the ends.
                values.assign(chosen.begin(), chosen.end());
                break;
            }
        }
        changeChance = 1.0 / Uniform(random, 200, 3000);
        valueIndex = static_cast<size_t>(UniformInt(random, 0, static_cast<int64_t>(values.size()) - 1));
        value = values[valueIndex];
    }

    int64_t NextValue() {
        const double t = static_cast<double>(frame);
        // middle and reach map a wave in [-1, 1] onto [low, high].
        const double middle = static_cast<double>(low + high) / 2, reach = static_cast<double>(high - low) / 2;
        switch (signal.motion) {
            case ValueMotion::Smooth: {
                // Two sines weighted 1 - share2 and share2, so their sum stays within [-1, 1].
                const double wave = (1 - share2) * std::sin(2 * std::numbers::pi * t / period + phase) +
                                    share2 * std::sin(2 * std::numbers::pi * t / period2 + phase2);
                const int64_t jitter = noise ? UniformInt(random, -noise, noise) : 0;
                // The clamp keeps noise from pushing the value past low or high.
                return std::clamp(static_cast<int64_t>(std::llround(middle + reach * wave)) + jitter, low, high);
            }
            case ValueMotion::Ramp: {
                const double position = std::fmod(t / period + phase, 1.0);
                // Position 0 gives -1, 0.25 gives 0, 0.5 gives 1, and it falls back to -1 as
                // position nears 1.
                const double triangle = position < 0.5 ? 4 * position - 1 : 3 - 4 * position;
                return static_cast<int64_t>(std::llround(middle + reach * triangle));
            }
            case ValueMotion::Steps:
                // Holds the value until the chance hits, then jumps to a fresh uniform draw in
                // [low, high].
                return Chance(random, changeChance) ? UniformInt(random, low, high) : value;
        }
        return value;
    }

    int64_t Next() {
        switch (signal.kind) {
            case SyntheticKind::Value:
                value = NextValue();
                break;
            case SyntheticKind::Flag:
                // pulseLeft is only decremented while a pulsing flag is set; with pulse 3 a flag
                // set on frame f falls back on frame f + 3, unless a toggle cleared it before.
                if (pulse && value && --pulseLeft <= 0) {
                    value = 0;
                } else if (Chance(random, changeChance)) {
                    value ^= 1;
                    pulseLeft = pulse;
                }
                break;
            case SyntheticKind::Enum:
                if (Chance(random, changeChance)) {
                    const bool neighbour = Chance(random, 0.5);
                    size_t next = valueIndex;
                    // Redraws until the index differs; with at least 3 values a neighbour step
                    // (+1, or +size - 1, which is -1 modulo size) differs at once, while a uniform
                    // draw may repeat.
                    while (next == valueIndex)
                        next =
                            neighbour
                                ? (valueIndex + values.size() + (Chance(random, 0.5) ? 1 : values.size() - 1)) %
                                      values.size()
                                : static_cast<size_t>(UniformInt(random, 0, static_cast<int64_t>(values.size()) - 1));
                    valueIndex = next;
                    value = values[valueIndex];
                }
                break;
            case SyntheticKind::Counter:
                // Wraps at the modulus: with modulus 15 and step 1, 14 goes to 0.
                value = (value + signal.step) % signal.modulus;
                break;
            case SyntheticKind::Checksum:
                break;
        }
        // Counts calls; this is `t` for the waves and ramps.
        ++frame;
        return value;
    }
};

void PutField(uint64_t& little, const BitField& field, uint64_t raw) {
    // The word is turned into the field's reading, the field's bits are replaced by raw shifted to
    // `low` and cut by the mask, and the result is turned back; the cut keeps a signed value's
    // two's complement within the field, e.g. -3 in 8 bits becomes 0xFD.
    uint64_t reading = PositionsToReading(field.order, little);
    reading = (reading & ~field.Mask()) | ((raw << field.low) & field.Mask());
    little = PositionsToReading(field.order, reading);
}

namespace {

uint8_t ChecksumOf(const SyntheticSignal& signal, const uint8_t* bytes) {
    // Covers firstByte to lastByte, both included.
    const std::span<const uint8_t> covered(bytes + signal.firstByte, bytes + signal.lastByte + 1);
    switch (signal.algorithm) {
        case ChecksumAlgorithm::Xor:
            // For xor the init is xored in after, for sum it is added modulo 256; the CRCs take
            // init and final xor directly.
            return Checksum8(signal.algorithm, covered) ^ signal.init;
        case ChecksumAlgorithm::Sum:
            return static_cast<uint8_t>(Checksum8(signal.algorithm, covered) + signal.init);
        default:
            return Crc8(signal.algorithm, signal.init, signal.finalXor, covered);
    }
}

}  // namespace

SyntheticTraffic::SyntheticTraffic(const SyntheticMessage& message, uint64_t seed) : m_message(&message) {
    // Each signal's seed depends on both the traffic seed and its index, so signals within a
    // message start their draws differently.
    for (size_t i = 0; i < message.signalDefs.size(); ++i)
        m_motions.push_back(std::make_unique<Motion>(message.signalDefs[i], seed * 1000003 + i));
}

SyntheticTraffic::~SyntheticTraffic() = default;
SyntheticTraffic::SyntheticTraffic(SyntheticTraffic&&) noexcept = default;
SyntheticTraffic& SyntheticTraffic::operator=(SyntheticTraffic&&) noexcept = default;

CanFrame SyntheticTraffic::Next() {
    uint64_t little = 0;
    const SyntheticSignal* checksum = nullptr;
    for (size_t i = 0; i < m_motions.size(); ++i) {
        const SyntheticSignal& signal = m_message->signalDefs[i];
        // The checksum is only remembered here and filled in after the other fields are in the
        // bytes; only the last checksum in the list is kept.
        if (signal.kind == SyntheticKind::Checksum)
            checksum = &signal;
        else
            PutField(little, signal.field, static_cast<uint64_t>(m_motions[i]->Next()));
    }
    CanFrame frame;
    frame.id = m_message->id;
    frame.format = m_message->extended ? FrameFormat::Extended : FrameFormat::Standard;
    frame.length = frame.carried = m_message->length;
    // The bytes must be written before the checksum, because the checksum is computed over them.
    WriteLittleWord(little, frame.data.data(), frame.length);
    // A checksum field is a whole byte at a multiple of 8, so low / 8 is its byte: low 56 writes
    // byte 7.
    if (checksum) frame.data[checksum->field.low / 8] = ChecksumOf(*checksum, frame.data.data());
    return frame;
}

SyntheticBus::SyntheticBus(const std::vector<SyntheticMessage>& messages, int framesPerMessage, uint64_t seed)
    : m_messages(messages), m_left(messages.size(), framesPerMessage) {
    Random random(seed);
    for (size_t m = 0; m < messages.size(); ++m) {
        m_traffic.emplace_back(messages[m], seed + m);
        // Each message's first frame falls at a random time within its first cycle, in
        // microseconds (0 to 100000 for a 100 ms cycle), so messages do not all start together.
        m_due.push({static_cast<int64_t>(UniformInt(random, 0, 1000 * messages[m].cycleMs)), m});
    }
}

bool SyntheticBus::Next(FrameEvent& event) {
    while (!m_due.empty()) {
        // std::greater makes this a min-heap, so the earliest due frame comes out first.
        const Due due = m_due.top();
        m_due.pop();
        // A message with no frames left is dropped and not put back: with framesPerMessage 2 it
        // sends twice, and the third pop sees 0 and discards it.
        if (m_left[due.message]-- <= 0) continue;
        constexpr int64_t START = 1'796'997'807'000'000;  // December 2026
        // Resetting the event leaves every field not set below at its default.
        event = {};
        event.epochMicros = START + due.micros;
        event.frame = m_traffic[due.message].Next();
        event.source = FrameSource::Log;
        // The next frame of this message is due one cycle later.
        m_due.push({due.micros + 1000 * static_cast<int64_t>(m_messages[due.message].cycleMs), due.message});
        return true;
    }
    // False once every message has sent all its frames.
    return false;
}

}  // namespace tovrin::test
