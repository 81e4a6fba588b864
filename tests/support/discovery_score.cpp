// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/discovery_score.h"

#include <algorithm>

#include "analysis/checksum8.h"

namespace tovrin::test {
namespace {

// The extended flag sits in bit 32, so the same number used as a standard and as an extended
// identifier is kept apart.
uint64_t KeyOf(uint32_t id, bool extended) { return uint64_t{extended} << 32 | id; }

// Two fields are the same when they cover the same bit positions in the same order. When `a` lies
// within one byte, the order is not compared.
bool SameBits(const BitField& a, const BitField& b) {
    return a.PositionMask() == b.PositionMask() && (a.order == b.order || a.InOneByte());
}

// For example, identifier 0x123, side "true ", start 7, length 8, Motorola, unsigned, kind
// "counter" gives "123: true  S7_8@0+ counter". Text longer than 95 characters is cut off.
std::string Describe(uint32_t id, const char* side, const BitField& field, bool isSigned, const std::string& kind) {
    char text[96];
    std::snprintf(text, sizeof text, "%X: %s S%u_%u@%c%c %s", id, side, field.DbcStartBit(), field.length,
                  field.order == ByteOrder::Intel ? '1' : '0', isSigned ? '-' : '+', kind.c_str());
    return text;
}

// With nothing to measure, the share counts as 1.
double Share(size_t part, size_t whole) { return whole ? static_cast<double>(part) / static_cast<double>(whole) : 1; }

// The algorithm name followed by the byte range, in the form "<name> bytes 2-6". A found
// checksum's evidence must start with this text.
std::string ChecksumEvidence(const SyntheticSignal& signal) {
    return std::string(ChecksumName(signal.algorithm)) + " bytes " + std::to_string(signal.firstByte) + "-" +
           std::to_string(signal.lastByte);
}

}  // namespace

// The names are indexed by the enum's value, so their order must follow SyntheticKind.
const char* SyntheticKindName(SyntheticKind kind) {
    static const char* const names[] = {"value", "counter", "checksum", "flag", "enum"};
    return names[static_cast<size_t>(kind)];
}

// The harmonic mean of precision and recall: p = 0.5 and r = 1 give 2 * 0.5 / 1.5 ≈ 0.667. It is 0
// when both are 0.
double DiscoveryScore::F1() const {
    const double p = Precision(), r = Recall();
    return p + r > 0 ? 2 * p * r / (p + r) : 0;
}
// Signedness is measured over the value signals that were found exactly. The counter and checksum
// recalls are measured over the signals of that kind whose bits varied.
double DiscoveryScore::Signedness() const { return Share(signednessRight, valuesExact); }
double DiscoveryScore::CounterRecall() const {
    return Share(countersRight, byKind[static_cast<size_t>(SyntheticKind::Counter)].varying);
}
double DiscoveryScore::ChecksumRecall() const {
    return Share(checksumsRight, byKind[static_cast<size_t>(SyntheticKind::Checksum)].varying);
}

// Remote frames are skipped. Up to 8 carried bytes are read as one little-endian word. `varying`
// collects the bits that ever differed from the first word seen for that identifier and format.
void DiscoveryScorer::Take(const FrameEvent& event) {
    const CanFrame& frame = event.frame;
    if (frame.remote()) return;
    const uint64_t word = FrameWords::Read(frame.data.data(), std::min<size_t>(frame.carried, 8)).little;
    Seen& seen = m_seen[KeyOf(frame.id, frame.extended())];
    if (!seen.any) seen.first = word, seen.any = true;
    seen.varying |= word ^ seen.first;
}

// `found` counts every discovered signal. A true signal is scored only if some bit of it changed
// in the traffic, and a message that was never seen is skipped. A match is the last discovered
// field with the same bits.
DiscoveryScore DiscoveryScorer::Score(const std::vector<SyntheticMessage>& truth,
                                      const std::vector<DiscoveredMessage>& found, size_t missesKept) const {
    DiscoveryScore score;
    for (const DiscoveredMessage& message : found) score.found += message.signalDefs.size();
    for (const SyntheticMessage& message : truth) {
        const auto seen = m_seen.find(KeyOf(message.id, message.extended));
        const auto discovered = std::find_if(found.begin(), found.end(), [&](const DiscoveredMessage& m) {
            return m.id == message.id && m.extended == message.extended;
        });
        if (seen == m_seen.end()) continue;
        bool missed = false;
        for (const SyntheticSignal& signal : message.signalDefs) {
            if ((signal.field.PositionMask() & seen->second.varying) == 0) continue;
            KindScore& kind = score.byKind[static_cast<size_t>(signal.kind)];
            ++score.varying, ++kind.varying;
            const FoundSignal* match = nullptr;
            if (discovered != found.end())
                for (const FoundSignal& candidate : discovered->signalDefs)
                    if (SameBits(candidate.field, signal.field)) match = &candidate;
            if (!match) {
                missed = true;
                continue;
            }
            // A value signal with the wrong signedness still counts as exact, but it puts the
            // message in the misses list.
            missed = missed || (signal.kind == SyntheticKind::Value && match->isSigned != signal.isSigned);
            ++score.exact, ++kind.exact;
            if (signal.kind == SyntheticKind::Value) {
                ++score.valuesExact;
                score.signednessRight += match->isSigned == signal.isSigned;
            }
            // A counter or checksum counts as right only if the discovered signal has the same
            // kind. A checksum's evidence must also name the same algorithm and byte range.
            score.countersRight += signal.kind == SyntheticKind::Counter && match->kind == FoundKind::Counter;
            score.checksumsRight += signal.kind == SyntheticKind::Checksum && match->kind == FoundKind::Checksum &&
                                    match->evidence.starts_with(ChecksumEvidence(signal));
        }
        // The cap is checked once per message, so the last message admitted can add several lines
        // beyond `missesKept`.
        if (!missed || score.misses.size() >= missesKept) continue;
        const auto matched = [&](const BitField& field, const auto& others) {
            return std::any_of(others.begin(), others.end(),
                               [&](const auto& other) { return SameBits(other.field, field); });
        };
        // Lists each varying true signal with no same-bits found field, marked "true ". Then each
        // found field with no true counterpart, marked "found" with its kind and evidence.
        for (const SyntheticSignal& signal : message.signalDefs)
            if ((signal.field.PositionMask() & seen->second.varying) && !matched(signal.field, discovered->signalDefs))
                score.misses.push_back(
                    Describe(message.id, "true ", signal.field, signal.isSigned, SyntheticKindName(signal.kind)));
        for (const FoundSignal& signal : discovered->signalDefs)
            if (!matched(signal.field, message.signalDefs))
                score.misses.push_back(Describe(message.id, "found", signal.field, signal.isSigned,
                                                std::string(FoundKindName(signal.kind)) + " " + signal.evidence));
    }
    return score;
}

}  // namespace tovrin::test
