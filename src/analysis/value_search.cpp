// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/value_search.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>

#include "signals/bit_layout.h"

namespace tovrin {
namespace {

constexpr uint8_t LENGTH_MAX = 32;
constexpr size_t REFERENCE_MARKS_MIN = 3;

// Better first: higher score, then fewer bits, then the lower identifier and bit.
bool Better(const SearchCandidate& a, const SearchCandidate& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.field.length != b.field.length) return a.field.length < b.field.length;
    if (a.extended != b.extended) return !a.extended;
    if (a.id != b.id) return a.id < b.id;
    if (a.field.order != b.field.order) return a.field.order == ByteOrder::Intel;
    return a.field.low < b.field.low;
}

// Pairs among equal keys: n (n - 1) / 2 for each run of n in the sorted keys.
template <typename Key>
size_t EqualPairs(std::vector<Key> keys) {
    std::sort(keys.begin(), keys.end());
    size_t pairs = 0;
    for (size_t i = 0, j; i < keys.size(); i = j) {
        for (j = i; j < keys.size() && keys[j] == keys[i]; ++j) {
        }
        pairs += (j - i) * (j - i - 1) / 2;
    }
    return pairs;
}

// The share of pairs of marks the values get right: equal at equal labels, different
// at different ones.
double LabelScore(const std::vector<uint64_t>& values, const std::vector<size_t>& labels, size_t sameLabel) {
    std::vector<std::pair<uint64_t, size_t>> both(values.size());
    for (size_t i = 0; i < values.size(); ++i) both[i] = {values[i], labels[i]};
    const size_t pairs = values.size() * (values.size() - 1) / 2;
    const size_t sameBoth = EqualPairs(both), sameValue = EqualPairs(values);
    const size_t right = sameBoth + (pairs - sameLabel - sameValue + sameBoth);
    return static_cast<double>(right) / static_cast<double>(pairs);
}

// Scores equal but for rounding are equal, so that fewer bits decide between them.
double Rounded(double score) { return std::round(score * 1e9) / 1e9; }

struct LineFit {
    double score = 0;  // r squared
    double factor = 1, offset = 0;
};

LineFit FitLine(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) mx += x[i], my += y[i];
    mx /= n, my /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    LineFit fit;
    if (sxx <= 0 || syy <= 0) return fit;
    fit.score = Rounded(sxy * sxy / (sxx * syy));
    fit.factor = sxy / sxx;
    fit.offset = my - fit.factor * mx;
    return fit;
}

double Signed(uint64_t value, uint8_t length) {
    const bool negative = length < 64 && ((value >> (length - 1)) & 1);
    return negative ? static_cast<double>(static_cast<int64_t>(value) - (int64_t{1} << length))
                    : static_cast<double>(value);
}

// Keeps the best `limit` candidates offered.
class Podium {
public:
    explicit Podium(size_t limit) : m_limit(limit) {}
    void Offer(const SearchCandidate& candidate) {
        if (m_limit == 0) return;
        if (m_kept.size() < m_limit) {
            m_kept.push(candidate);
        } else if (Better(candidate, m_kept.top())) {
            m_kept.pop();
            m_kept.push(candidate);
        }
    }
    std::vector<SearchCandidate> Ranked() {
        std::vector<SearchCandidate> ranked;
        for (; !m_kept.empty(); m_kept.pop()) ranked.push_back(m_kept.top());
        std::reverse(ranked.begin(), ranked.end());
        return ranked;
    }

private:
    struct WorseOnTop {
        bool operator()(const SearchCandidate& a, const SearchCandidate& b) const { return Better(a, b); }
    };
    size_t m_limit;
    std::priority_queue<SearchCandidate, std::vector<SearchCandidate>, WorseOnTop> m_kept;
};

}  // namespace

void ValueSearch::Take(const FrameEvent& event) {
    const CanFrame& frame = event.frame;
    if (frame.remote()) return;
    Latest& latest = m_latest.At(frame.id, frame.extended());
    const uint8_t carried = std::min<uint8_t>(frame.carried, 8);
    latest = {FrameWords::Read(frame.data.data(), carried).little, carried};
}

void ValueSearch::Mark(std::string label) {
    Snapshot snapshot{std::move(label), std::nullopt, {}};
    for (const auto& entry : m_latest.Entries()) snapshot.frames.push_back(entry.state);
    m_marks.push_back(std::move(snapshot));
}

void ValueSearch::MarkValue(double reference) {
    Mark({});
    m_marks.back().reference = reference;
}

void ValueSearch::Clear() {
    m_latest.Clear();
    m_marks.clear();
}

std::vector<SearchCandidate> ValueSearch::Rank(size_t limit) const {
    std::vector<const Snapshot*> used;
    const bool byValue =
        std::any_of(m_marks.begin(), m_marks.end(), [](const Snapshot& m) { return m.reference.has_value(); });
    for (const Snapshot& mark : m_marks)
        if (!byValue || mark.reference) used.push_back(&mark);
    if (used.size() < (byValue ? REFERENCE_MARKS_MIN : 2)) return {};

    // Labels as numbers, and the pairs of marks that share one.
    std::vector<size_t> labels;
    std::vector<double> references;
    std::map<std::string, size_t> numbers;
    for (const Snapshot* mark : used) {
        labels.push_back(numbers.try_emplace(mark->label, numbers.size()).first->second);
        references.push_back(mark->reference.value_or(0));
    }
    const size_t sameLabel = EqualPairs(labels);

    Podium podium(limit);
    const size_t identifiers = used.front()->frames.size();
    std::vector<uint64_t> values(used.size());
    std::vector<double> unsignedValues(used.size()), signedValues(used.size());
    for (size_t index = 0; index < identifiers; ++index) {
        uint8_t length = 8;
        for (const Snapshot* mark : used) length = std::min(length, mark->frames[index].length);
        const auto& entry = m_latest.Entries()[index];
        for (const ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
            const uint64_t room =
                PositionsToReading(order, length >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1);
            for (uint8_t low = 0; low < 64; ++low) {
                for (uint8_t bits = 1; bits <= LENGTH_MAX && low + bits <= 64; ++bits) {
                    const BitField field{order, low, bits};
                    if ((room & field.Mask()) != field.Mask()) break;
                    if (order == ByteOrder::Motorola && field.InOneByte()) continue;  // Intel named it already
                    for (size_t m = 0; m < used.size(); ++m)
                        values[m] = (PositionsToReading(order, used[m]->frames[index].little) & field.Mask()) >> low;
                    SearchCandidate candidate{entry.id, entry.extended, field};
                    if (!byValue) {
                        candidate.score = LabelScore(values, labels, sameLabel);
                        podium.Offer(candidate);
                        continue;
                    }
                    for (size_t m = 0; m < used.size(); ++m) {
                        unsignedValues[m] = static_cast<double>(values[m]);
                        signedValues[m] = Signed(values[m], bits);
                    }
                    for (const bool isSigned : {false, true}) {
                        if (isSigned && bits == 1) continue;  // the same line as unsigned
                        const LineFit fit = FitLine(isSigned ? signedValues : unsignedValues, references);
                        candidate.isSigned = isSigned;
                        candidate.score = fit.score, candidate.factor = fit.factor, candidate.offset = fit.offset;
                        if (fit.score > 0) podium.Offer(candidate);
                    }
                }
            }
        }
    }
    return podium.Ranked();
}

}  // namespace tovrin
