// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/field_boundaries.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace tovrin {
namespace {

// Share of a bit's flips that must be the field's carries for the bit to continue it.
constexpr double CARRY_SHARE_MIN = 0.8;
// Bits below whose changes are mostly steps of at most an eighth of their range move
// as a number does.
constexpr int SMOOTH_BITS_MIN = 3;
constexpr double SMOOTH_SHARE_MIN = 0.9;
// How unlikely it must be that two independent fields change together as often as seen.
constexpr double TOGETHER_CHANCE_MAX = 1e-3;

// The chance of at least `seen` events where `expected` are due (Poisson).
double ChanceOfAtLeast(size_t seen, double expected) {
    if (seen == 0) return 1;
    if (expected <= 0) return 0;
    double below = 0;  // each term on its own: a long run of them must not underflow
    for (size_t k = 0; k < seen; ++k) {
        const double n = static_cast<double>(k);
        below += std::exp(-expected + n * std::log(expected) - std::lgamma(n + 1));
    }
    return std::max(0.0, 1 - below);
}

// The frames where one of the positions changed, by index.
std::vector<uint32_t> ChangedFrames(const WordSeries& series, uint64_t positions) {
    std::vector<uint32_t> frames;
    for (size_t i = 1; i < series.Size(); ++i)
        if ((series.little[i] ^ series.little[i - 1]) & positions) frames.push_back(static_cast<uint32_t>(i));
    return frames;
}

uint64_t LowMask(int width) { return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

class ReadingSplitter {
public:
    ReadingSplitter(const WordSeries& series, const std::vector<uint32_t>& changed, ByteOrder order)
        : m_words(series.Reading(order)), m_changed(changed), m_frames(series.Size()) {}

    // Whether bit `upper` continues the field of bits low..upper-1.
    bool Continues(int low, int upper) const {
        const int width = upper - low + 1;
        const uint64_t lowerMask = LowMask(width - 1) << low;
        const uint64_t quarter = uint64_t{1} << (width - 2 < 0 ? 0 : width - 2);
        const uint64_t smallStep = std::max<uint64_t>(1, uint64_t{1} << (width - 1) >> 3);
        size_t upperFlips = 0, carries = 0, together = 0, lowerChanges = 0, lowerSmallSteps = 0;
        for (const uint32_t i : m_changed) {
            const uint64_t changed = m_words[i] ^ m_words[i - 1];
            const bool lowerChanged = (changed & lowerMask) != 0;
            lowerChanges += lowerChanged;
            lowerSmallSteps += lowerChanged && StepDistance(m_words[i - 1], m_words[i], low, width - 1) <= smallStep;
            if (!((changed >> upper) & 1)) continue;
            ++upperFlips;
            together += lowerChanged;
            carries += StepDistance(m_words[i - 1], m_words[i], low, width) <= quarter;
        }
        if (upperFlips == 0) return false;
        if (static_cast<double>(carries) >= CARRY_SHARE_MIN * static_cast<double>(upperFlips)) return true;
        // Bits below that move in small steps are a field of their own, whose next bit
        // would flip as its carry; one refreshed in the same frames is not part of it.
        if (width - 1 >= SMOOTH_BITS_MIN &&
            static_cast<double>(lowerSmallSteps) >= SMOOTH_SHARE_MIN * static_cast<double>(lowerChanges))
            return false;
        // A field that jumps from value to value: its bits change at the same frames, far
        // more often than independent ones would.
        const double expected =
            static_cast<double>(upperFlips) * static_cast<double>(lowerChanges) / static_cast<double>(m_frames - 1);
        return ChanceOfAtLeast(together, expected) <= TOGETHER_CHANCE_MAX;
    }

    double FlipShare(int bit) const {
        size_t flips = 0;
        for (const uint32_t i : m_changed) flips += ((m_words[i] ^ m_words[i - 1]) >> bit) & 1;
        return static_cast<double>(flips) / static_cast<double>(m_frames - 1);
    }

private:
    const std::vector<uint64_t>& m_words;
    const std::vector<uint32_t>& m_changed;
    size_t m_frames;
};

// A field as a walk left it, with the joins across bytes that carries or changes in
// step showed: joins only the right order sees.
struct WalkedField {
    BitField field;
    int byteJoins = 0;
};

// A fast field's lowest bits are noise, flipping at most frames with no carries to
// show, and the walk cuts them into fields of their own. A field's top bit flips
// seldom: it takes the value across half its range. So a run whose top bit flips often
// is no field's top: it is the noise of the field right above whose top is quiet (from
// the top down, so that a stack of such runs joins), or, with none above, it is one
// busy field with the rest of its byte.
constexpr double BUSY_FLIPS_MIN = 0.05;

void JoinNoise(const ReadingSplitter& splitter, std::vector<WalkedField>& fields) {
    const auto busyTop = [&](const BitField& field) {
        return splitter.FlipShare(field.low + field.length - 1) >= BUSY_FLIPS_MIN;
    };
    const auto join = [&](size_t i) {  // fields i - 1 and i become one
        BitField &lower = fields[i - 1].field, &upper = fields[i].field;
        upper.low = lower.low;
        upper.length = static_cast<uint8_t>(upper.length + lower.length);
        fields[i].byteJoins += fields[i - 1].byteJoins;
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i - 1));
    };
    const auto touching = [&](size_t i) {
        return fields[i - 1].field.low + fields[i - 1].field.length == fields[i].field.low;
    };
    for (size_t i = fields.size(); i-- > 1;) {
        const BitField &lower = fields[i - 1].field, &upper = fields[i].field;
        if (touching(i) && busyTop(lower) && !busyTop(upper) && splitter.FlipShare(upper.low) >= BUSY_FLIPS_MIN)
            join(i);
    }
    for (size_t i = fields.size(); i-- > 1;) {
        const BitField &lower = fields[i - 1].field, &upper = fields[i].field;
        if (touching(i) && busyTop(lower) && busyTop(upper) && lower.low / 8 == (upper.low + upper.length - 1) / 8)
            join(i);
    }
}

std::vector<WalkedField> Walk(const ReadingSplitter& splitter, ByteOrder order, uint64_t positions) {
    const uint64_t inReading = PositionsToReading(order, positions);
    std::vector<WalkedField> fields;
    int low = -1, byteJoins = 0;
    for (int bit = 0; bit <= 64; ++bit) {
        const bool present = bit < 64 && ((inReading >> bit) & 1);
        if (low >= 0) {
            if (present && splitter.Continues(low, bit)) {
                byteJoins += bit % 8 == 0;
                continue;
            }
            fields.push_back({{order, static_cast<uint8_t>(low), static_cast<uint8_t>(bit - low)}, byteJoins});
            low = -1;
        }
        if (present) low = bit, byteJoins = 0;
    }
    JoinNoise(splitter, fields);
    return fields;
}

// Groups of fields from both readings that share bits, as indexes into a list of both.
std::vector<std::vector<size_t>> OverlapGroups(const std::vector<WalkedField>& all) {
    std::vector<size_t> parent(all.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b)
            if (all[a].field.PositionMask() & all[b].field.PositionMask()) parent[root(a)] = root(b);
    std::vector<std::vector<size_t>> groups(all.size());
    for (size_t i = 0; i < all.size(); ++i) groups[root(i)].push_back(i);
    std::erase_if(groups, [](const std::vector<size_t>& group) { return group.empty(); });
    return groups;
}

// How much of its range a field's values span, read as unsigned or as signed, whichever
// is less: read in the wrong order a field's busy low byte lands on top and spans it all.
double Spread(const WordSeries& series, const BitField& field) {
    const uint64_t top = field.length >= 64 ? ~uint64_t{0} : (uint64_t{1} << field.length) - 1;
    const uint64_t half = top / 2 + 1;
    uint64_t low = top, high = 0, signedLow = top, signedHigh = 0;  // signed: shifted up by half
    for (size_t i = 0; i < series.Size(); ++i) {
        const uint64_t value = series.Value(field, i), shifted = (value + half) & top;
        low = std::min(low, value), high = std::max(high, value);
        signedLow = std::min(signedLow, shifted), signedHigh = std::max(signedHigh, shifted);
    }
    return static_cast<double>(std::min(high - low, signedHigh - signedLow)) / static_cast<double>(top);
}

struct Reading {
    int byteJoins = 0;
    size_t fields = 0;
    double spread = 0;
};

Reading Assess(const WordSeries& series, const std::vector<WalkedField>& fields) {
    Reading reading;
    reading.fields = fields.size();
    for (const WalkedField& walked : fields) {
        reading.byteJoins += walked.byteJoins;
        if (!walked.field.InOneByte()) reading.spread += Spread(series, walked.field);
    }
    return reading;
}

// Of two readings of the same bits: the one with more joins across bytes that the
// frames show, then the one with fewer fields, then the one whose fields span less.
bool Better(const Reading& a, const Reading& b) {
    if (a.byteJoins != b.byteJoins) return a.byteJoins > b.byteJoins;
    if (a.fields != b.fields) return a.fields < b.fields;
    return a.spread < b.spread;
}

}  // namespace

std::vector<BitField> FindFieldBoundaries(const WordSeries& series, uint64_t positions) {
    if (series.Size() < 2 || positions == 0) return {};
    const std::vector<uint32_t> changed = ChangedFrames(series, positions);
    std::vector<WalkedField> all =
        Walk(ReadingSplitter(series, changed, ByteOrder::Intel), ByteOrder::Intel, positions);
    const std::vector<WalkedField> motorola =
        Walk(ReadingSplitter(series, changed, ByteOrder::Motorola), ByteOrder::Motorola, positions);
    all.insert(all.end(), motorola.begin(), motorola.end());

    std::vector<BitField> fields;
    for (const std::vector<size_t>& group : OverlapGroups(all)) {
        std::vector<WalkedField> intel, big;
        for (const size_t i : group) (all[i].field.order == ByteOrder::Intel ? intel : big).push_back(all[i]);
        // Where both readings agree the fields lie within bytes and either will do.
        const std::vector<WalkedField>& chosen = Better(Assess(series, big), Assess(series, intel)) ? big : intel;
        for (const WalkedField& walked : chosen) fields.push_back(walked.field);
    }
    std::sort(fields.begin(), fields.end(), [](const BitField& a, const BitField& b) {
        return std::countr_zero(a.PositionMask()) < std::countr_zero(b.PositionMask());
    });
    return fields;
}

}  // namespace tovrin
