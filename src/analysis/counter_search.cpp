// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/counter_search.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tovrin {
namespace {

// These are the counter widths tried, in bits, upward from each low bit.
constexpr uint8_t WIDTH_MIN = 2;
constexpr uint8_t WIDTH_MAX = 16;
// A counter's lowest bit flips at nearly every frame, whatever the modulus.
constexpr double LOW_BIT_FLIPS_MIN = 0.9;
// Frames lost or repeated show as a step of 0 or several steps; a few are let pass.
constexpr double MISSED_STEPS_MAX = 0.01;
// A step of 2 to 4 times the usual one counts as that many steps, with the frames between lost.
constexpr uint64_t MULTIPLE_STEPS_MAX = 4;
// Rises and falls must each be seen at least twice: a counter going up falls only when it wraps,
// and one going down rises only then.
constexpr size_t WRAPS_MIN = 2;

// step is taken modulo the modulus, so a counter going down by 1 modulo 16 has step 15.
struct Counting {
    uint64_t step = 0;
    uint64_t modulus = 0;
};

// This is the share of successive pairs in which the bit differs. FindCounters passes at least
// three words, so the divisor is never 0.
double FlipShare(const std::vector<uint64_t>& words, int bit) {
    size_t flips = 0;
    for (size_t i = 1; i < words.size(); ++i) flips += ((words[i] ^ words[i - 1]) >> bit) & 1;
    return static_cast<double>(flips) / static_cast<double>(words.size() - 1);
}

// The step most of the first frames take, so that one lost frame at the start does not
// hide a counter.
template <typename StepAt>
uint64_t UsualStep(const StepAt& stepAt, size_t frames) {
    std::vector<uint64_t> steps;
    // At most steps 1 to 9 are looked at. On a tie the step seen first wins, since only a larger
    // count replaces it, so steps 1, 2, 1 give 1.
    for (size_t i = 1; i < std::min<size_t>(frames, 10); ++i) steps.push_back(stepAt(i));
    uint64_t usual = 0;
    size_t most = 0;
    for (const uint64_t step : steps) {
        const size_t count = static_cast<size_t>(std::count(steps.begin(), steps.end(), step));
        if (count > most) most = count, usual = step;
    }
    return usual;
}

std::optional<Counting> CountingOf(const WordSeries& series, const BitField& field) {
    uint64_t highest = 0;
    for (size_t i = 0; i < series.Size(); ++i) highest = std::max(highest, series.Value(field, i));
    // The modulus is the largest value seen plus one, so a field seen from 0 to 14 counts modulo
    // 15.
    const uint64_t modulus = highest + 1;
    const auto stepAt = [&](size_t i) {
        // Adding the modulus first keeps the unsigned difference from going below 0: 0 after 14
        // modulo 15 gives (0 + 15 - 14) % 15 = 1.
        return (series.Value(field, i) + modulus - series.Value(field, i - 1)) % modulus;
    };
    const uint64_t step = UsualStep(stepAt, series.Size());
    // A field whose usual step is 0, or whose values never pass 1, is rejected.
    if (step == 0 || modulus < 3) return std::nullopt;
    size_t missed = 0, ups = 0, downs = 0;
    // This is 1% of the frames, rounded down: 500 frames let 5 odd steps pass, and fewer than 100
    // frames let none pass.
    const size_t allowed = static_cast<size_t>(MISSED_STEPS_MAX * static_cast<double>(series.Size()));
    for (size_t i = 1; i < series.Size(); ++i) {
        const uint64_t value = series.Value(field, i), before = series.Value(field, i - 1);
        ups += value > before;
        downs += value < before;
        const uint64_t seen = stepAt(i);
        if (seen == step) continue;
        // A step of 0 is a repeated frame. With step 1 modulo 16, a seen step of 3 means two
        // frames were lost.
        bool multiple = seen == 0;
        for (uint64_t n = 2; n <= MULTIPLE_STEPS_MAX && !multiple; ++n) multiple = seen == n * step % modulus;
        if (!multiple || ++missed > allowed) return std::nullopt;
    }
    if (std::min(ups, downs) < WRAPS_MIN) return std::nullopt;
    return Counting{step, modulus};
}

std::string Evidence(const Counting& counting) {
    // A step above half the modulus reads as counting down, so 15 modulo 16 shows as step -1.
    const bool down = counting.step > counting.modulus / 2;
    const std::string step =
        down ? "-" + std::to_string(counting.modulus - counting.step) : std::to_string(counting.step);
    return "step " + step + " modulus " + std::to_string(counting.modulus);
}

}  // namespace

std::vector<FoundSignal> FindCounters(const WordSeries& series, uint64_t varying) {
    std::vector<FoundSignal> candidates;
    if (series.Size() < 3) return candidates;
    for (const ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
        const uint64_t inReading = PositionsToReading(order, varying);
        const std::vector<uint64_t>& words = series.Reading(order);
        for (int low = 0; low + WIDTH_MIN <= 64; ++low) {
            // A field starts only at a varying bit that differs in at least 90% of successive
            // frames.
            if (!((inReading >> low) & 1) || FlipShare(words, low) < LOW_BIT_FLIPS_MIN) continue;
            std::optional<FoundSignal> widest;
            for (int width = WIDTH_MIN; width <= WIDTH_MAX && low + width <= 64; ++width) {
                const BitField field{order, static_cast<uint8_t>(low), static_cast<uint8_t>(width)};
                // The search stops at the first bit that never varies, since no wider field from
                // this low bit could count.
                if (((inReading >> (low + width - 1)) & 1) == 0) break;
                const auto counting = CountingOf(series, field);
                // A width that fails does not end the search, and the widest width that counts is
                // kept.
                if (!counting) continue;
                // The maximum is the modulus less one, the largest value the field was seen to
                // hold.
                widest = FoundSignal{FoundKind::Counter, field, false, 0, static_cast<int64_t>(counting->modulus - 1),
                                     Evidence(*counting)};
            }
            if (widest) candidates.push_back(*widest);
        }
    }
    // A counter's low bits count too, in either order: the widest reading wins.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const FoundSignal& a, const FoundSignal& b) { return a.field.length > b.field.length; });
    std::vector<FoundSignal> found;
    uint64_t taken = 0;
    for (const FoundSignal& candidate : candidates) {
        // Candidates go longest first, and ties keep Intel before Motorola with lower bits first.
        // Any candidate sharing a bit position with one already taken is dropped, such as the low
        // bits of a wider counter.
        if (candidate.field.PositionMask() & taken) continue;
        taken |= candidate.field.PositionMask();
        found.push_back(candidate);
    }
    return found;
}

}  // namespace tovrin
