// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/field_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>

#include "analysis/field_signedness.h"

namespace tovrin {
namespace {

// The values set stops growing once it holds one more than this. A field with more than 16
// distinct values then fails LooksEnumerated's size test.
constexpr size_t ENUM_VALUES_MAX = 16;
constexpr int ENUM_BITS_MAX = 8;
// Up to this width any values may be states. A wider field must use low numbers.
constexpr int ENUM_ANY_VALUES_BITS = 4;
// An enumeration holds its state: it changes in at most this share of frames.
constexpr double ENUM_CHANGES_MAX = 0.05;
// A value mostly moves to the next value up or down; an enumeration jumps as well.
constexpr double VALUE_UNIT_STEPS_MIN = 0.8;

// A few values held for many frames, jumping between them, and in a wider field the
// low numbers a list of states takes (0, 1, 2, 5), not values spread over the range.
bool LooksEnumerated(const BitField& field, const std::set<uint64_t>& values, size_t changes, size_t unitSteps,
                     size_t transitions) {
    if (field.length > ENUM_BITS_MAX || values.size() > ENUM_VALUES_MAX) return false;
    // For example, with 1000 frames there are 999 transitions, so 50 or more changes rule out an
    // enumeration.
    if (static_cast<double>(changes) > ENUM_CHANGES_MAX * static_cast<double>(transitions)) return false;
    // If 8 of 10 changes are steps of one, the field is a value.
    if (static_cast<double>(unitSteps) >= VALUE_UNIT_STEPS_MIN * static_cast<double>(changes)) return false;
    // In a 6-bit field, {0, 1, 2, 5} passes because 5 < 8. {0, 40} fails because 40 is not below
    // 4.
    return field.length <= ENUM_ANY_VALUES_BITS || *values.rbegin() < 2 * values.size();
}

std::string Percent(size_t part, size_t whole) {
    char text[32];
    // Three significant digits: 1 of 3 gives "33.3%". A whole of zero is taken as 1 so the
    // division stays defined.
    std::snprintf(text, sizeof text, "%.3g%%",
                  100.0 * static_cast<double>(part) / static_cast<double>(std::max<size_t>(whole, 1)));
    return text;
}

int64_t Read(uint64_t value, const BitField& field, bool isSigned) {
    // Two's complement when the top bit is set: a 4-bit 14 reads as 14 - 16 = -2. A 64-bit field
    // is only cast.
    if (isSigned && field.length < 64 && (value >> (field.length - 1)) & 1)
        return static_cast<int64_t>(value) - static_cast<int64_t>(uint64_t{1} << field.length);
    return static_cast<int64_t>(value);
}

}  // namespace

FoundSignal DescribeField(const WordSeries& series, const BitField& field) {
    FoundSignal found;
    found.field = field;
    size_t changes = 0, unitSteps = 0, ones = 0;
    std::set<uint64_t> values;
    for (size_t i = 0; i < series.Size(); ++i) {
        const uint64_t value = series.Value(field, i);
        // Counts frames whose lowest bit is set, which for a one-bit field is the frames where the
        // flag is set.
        ones += value & 1;
        if (i > 0) {
            const uint64_t before = series.Value(field, i - 1);
            changes += value != before;
            // Steps of one up or down, compared without wrapping. In a field narrower than 64
            // bits, a move from the top value to 0 is not counted as a unit step.
            unitSteps += value == before + 1 || before == value + 1;
        }
        if (values.size() <= ENUM_VALUES_MAX) values.insert(value);
    }
    // A single frame counts as one transition, so the shares and percentages never divide by zero.
    const size_t transitions = series.Size() > 1 ? series.Size() - 1 : 1;
    if (field.length == 1) {
        // A one-bit field is a flag whatever its changes. Only the maximum is set here.
        found.kind = FoundKind::Flag;
        found.maximum = 1;
        found.evidence =
            "set in " + Percent(ones, series.Size()) + " of frames, " + std::to_string(changes) + " changes";
        return found;
    }
    // Signedness is decided first, so an enumeration's values are read with it.
    found.isSigned = LooksSigned(series, field);
    if (LooksEnumerated(field, values, changes, unitSteps, transitions)) {
        found.kind = FoundKind::Enum;
        std::set<int64_t> read;
        // Values are re-sorted as read: a 2-bit signed field with raw values {1, 3} lists -1 and
        // 1.
        for (const uint64_t value : values) read.insert(Read(value, field, found.isSigned));
        found.minimum = *read.begin();
        found.maximum = *read.rbegin();
        found.evidence = std::to_string(read.size()) + " values:";
        for (const int64_t value : read) found.evidence += " " + std::to_string(value);
        return found;
    }
    // Starting from the opposite extremes lets the first frame set both bounds.
    found.minimum = std::numeric_limits<int64_t>::max();
    found.maximum = std::numeric_limits<int64_t>::min();
    for (size_t i = 0; i < series.Size(); ++i) {
        const int64_t value = Read(series.Value(field, i), field, found.isSigned);
        found.minimum = std::min(found.minimum, value);
        found.maximum = std::max(found.maximum, value);
    }
    found.evidence = std::string(found.isSigned ? "signed" : "unsigned") + ", changes in " +
                     Percent(changes, transitions) + " of frames";
    return found;
}

}  // namespace tovrin
