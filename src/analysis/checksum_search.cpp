// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/checksum_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <string>

#include "analysis/checksum8.h"
#include "analysis/field_boundaries.h"

namespace tovrin {
namespace {

// Fewer different contents than this could match a checksum by chance.
constexpr size_t CONTENTS_NEEDED = 20;
constexpr int VARYING_BITS_NEEDED = 6;
// A checksum's every bit flips in about half the frames that change.
constexpr double RANDOM_FLIPS_MIN = 0.3;
constexpr std::array<ChecksumAlgorithm, 4> ALGORITHMS{ChecksumAlgorithm::Xor, ChecksumAlgorithm::Sum,
                                                      ChecksumAlgorithm::Crc8Poly1D, ChecksumAlgorithm::Crc8Poly2F};

struct Match {
    uint8_t byte;
    ChecksumAlgorithm algorithm;
    uint8_t first, last;
    uint8_t constant;   // what the checksum adds (sum) or xors (the others) to the linear part
    bool inWiderField;  // for xor: its bits are part of a field that reaches past it
    bool random;        // each of its bits flips often
};

uint8_t ByteOf(uint64_t word, int byte) { return static_cast<uint8_t>(word >> (8 * byte)); }

uint8_t Constant(ChecksumAlgorithm algorithm, uint8_t checksum, uint8_t linear) {
    return algorithm == ChecksumAlgorithm::Sum ? static_cast<uint8_t>(checksum - linear) : checksum ^ linear;
}

uint8_t LinearPart(ChecksumAlgorithm algorithm, uint64_t word, int first, int last) {
    uint8_t bytes[8];
    for (int i = first; i <= last; ++i) bytes[i - first] = ByteOf(word, i);
    return Checksum8(algorithm, std::span<const uint8_t>(bytes, static_cast<size_t>(last - first + 1)));
}

uint64_t BytesMask(int first, int last) {
    uint64_t mask = 0;
    for (int i = first; i <= last; ++i) mask |= uint64_t{0xFF} << (8 * i);
    return mask;
}

// The frames that differ from the one before, the first included.
std::vector<uint64_t> ChangedFrames(const WordSeries& series) {
    std::vector<uint64_t> frames;
    for (size_t i = 0; i < series.Size(); ++i)
        if (i == 0 || series.little[i] != series.little[i - 1]) frames.push_back(series.little[i]);
    return frames;
}

size_t ContentChanges(const std::vector<uint64_t>& frames, uint64_t mask) {
    size_t changes = 0;
    for (size_t i = 1; i < frames.size(); ++i) changes += ((frames[i] ^ frames[i - 1]) & mask) != 0;
    return changes;
}

bool Holds(const std::vector<uint64_t>& frames, ChecksumAlgorithm algorithm, int byte, int first, int last,
           uint8_t& constant) {
    constant = Constant(algorithm, ByteOf(frames[0], byte), LinearPart(algorithm, frames[0], first, last));
    for (const uint64_t word : frames)
        if (Constant(algorithm, ByteOf(word, byte), LinearPart(algorithm, word, first, last)) != constant) return false;
    return true;
}

// The share of changes in which the byte's least flipping bit flips.
double Randomness(const std::vector<uint64_t>& frames, int byte) {
    std::array<size_t, 8> flips{};
    for (size_t i = 1; i < frames.size(); ++i) {
        const uint8_t changed = ByteOf(frames[i] ^ frames[i - 1], byte);
        for (int bit = 0; bit < 8; ++bit) flips[static_cast<size_t>(bit)] += (changed >> bit) & 1;
    }
    return static_cast<double>(*std::min_element(flips.begin(), flips.end())) /
           static_cast<double>(std::max<size_t>(1, frames.size() - 1));
}

// The widest run of other bytes, then the first algorithm, that the byte checks.
std::optional<Match> MatchOf(const std::vector<uint64_t>& frames, int byte, int length, uint64_t varying) {
    for (int width = length - 1; width >= 1; --width) {
        for (int first = 0; first + width <= length; ++first) {
            const int last = first + width - 1;
            if (byte >= first && byte <= last) continue;
            const uint64_t covered = BytesMask(first, last);
            if ((covered & varying) == 0) continue;
            for (const ChecksumAlgorithm algorithm : ALGORITHMS) {
                uint8_t constant = 0;
                if (Holds(frames, algorithm, byte, first, last, constant) &&
                    ContentChanges(frames, covered) + 1 >= CONTENTS_NEEDED)
                    return Match{static_cast<uint8_t>(byte),
                                 algorithm,
                                 static_cast<uint8_t>(first),
                                 static_cast<uint8_t>(last),
                                 constant,
                                 false,
                                 Randomness(frames, byte) >= RANDOM_FLIPS_MIN};
            }
        }
    }
    return std::nullopt;
}

// When the xor of a set of bytes is constant, each of them is the xor of the others:
// keep one that is not the low byte of a wider field, then one whose bits all flip
// often as a checksum's do, then the later one.
bool OutdoneBy(const Match& match, const Match& other) {
    if (match.algorithm != ChecksumAlgorithm::Xor || other.algorithm != ChecksumAlgorithm::Xor) return false;
    const uint64_t set = BytesMask(match.first, match.last) | BytesMask(match.byte, match.byte);
    const uint64_t otherSet = BytesMask(other.first, other.last) | BytesMask(other.byte, other.byte);
    if (set != otherSet) return false;
    if (other.inWiderField != match.inWiderField) return match.inWiderField;
    if (other.random != match.random) return other.random;
    return other.byte > match.byte;
}

std::string Hex(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// A CRC's constant as the start value and final xor that give it over `length` bytes:
// the usual pairs first, else the start value alone.
std::string CrcSettings(ChecksumAlgorithm algorithm, uint8_t constant, int length) {
    const std::vector<uint8_t> zeros(static_cast<size_t>(length), 0);
    const auto reached = [&](uint8_t init, uint8_t finalXor) { return Crc8(algorithm, init, finalXor, zeros); };
    for (const uint8_t finalXor : {0x00, 0xFF})
        for (const uint8_t init : {0x00, 0xFF})
            if (reached(init, finalXor) == constant) return " init " + Hex(init) + " xorout " + Hex(finalXor);
    for (int init = 0; init < 256; ++init)
        if (reached(static_cast<uint8_t>(init), 0) == constant) return " init " + Hex(static_cast<uint8_t>(init));
    return "";
}

std::string Evidence(const Match& match) {
    std::string text(ChecksumName(match.algorithm));
    text += match.first == match.last ? " byte " + std::to_string(match.first)
                                      : " bytes " + std::to_string(match.first) + "-" + std::to_string(match.last);
    if (match.algorithm == ChecksumAlgorithm::Xor || match.algorithm == ChecksumAlgorithm::Sum) {
        if (match.constant) text += " init " + Hex(match.constant);
    } else {
        text += CrcSettings(match.algorithm, match.constant, match.last - match.first + 1);
    }
    return text;
}

}  // namespace

std::vector<FoundSignal> FindChecksums(const WordSeries& series, uint64_t varying) {
    std::vector<FoundSignal> found;
    if (series.length < 2) return found;
    const std::vector<uint64_t> frames = ChangedFrames(series);
    if (frames.size() < CONTENTS_NEEDED) return found;
    std::vector<Match> matches;
    for (int byte = 0; byte < series.length; ++byte)
        if (std::popcount(ByteOf(varying, byte)) >= VARYING_BITS_NEEDED)
            if (const auto match = MatchOf(frames, byte, series.length, varying)) matches.push_back(*match);
    if (std::count_if(matches.begin(), matches.end(),
                      [](const Match& match) { return match.algorithm == ChecksumAlgorithm::Xor; }) > 1) {
        const std::vector<BitField> fields = FindFieldBoundaries(series, varying);
        for (Match& match : matches) {
            const uint64_t byte = BytesMask(match.byte, match.byte);
            match.inWiderField = std::any_of(fields.begin(), fields.end(), [&](const BitField& field) {
                return (field.PositionMask() & byte) && (field.PositionMask() & ~byte);
            });
        }
    }
    for (const Match& match : matches) {
        const bool outdone =
            std::any_of(matches.begin(), matches.end(), [&](const Match& other) { return OutdoneBy(match, other); });
        if (outdone) continue;
        FoundSignal signal;
        signal.kind = FoundKind::Checksum;
        signal.field = {ByteOrder::Intel, static_cast<uint8_t>(8 * match.byte), 8};
        signal.maximum = 255;
        signal.evidence = Evidence(match);
        found.push_back(std::move(signal));
    }
    return found;
}

}  // namespace tovrin
