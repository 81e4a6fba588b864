// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/filter_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "logs/log_fields.h"

namespace tovrin {

bool HasHexPrefix(std::string_view text) {
    // The size must exceed 2, so "0x" alone is not hex and fails as a decimal.
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The whole text must be consumed. A whole number that overflows comes back with no whole value
// and an infinite real, so callers report OutOfRange, not NotANumber. Hex is never real. Otherwise
// only digits, '.' and '-' may appear: "12.5" gives 12.5, "-3" gives -3 with no whole value, and
// "1e5" is rejected.
std::optional<TypedNumber> ReadNumber(std::string_view text) {
    const bool hex = HasHexPrefix(text);
    const std::string_view digits = hex ? text.substr(2) : text;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (end == digits.data() + digits.size()) {
        if (error == std::errc()) return TypedNumber{value, static_cast<double>(value)};
        if (error == std::errc::result_out_of_range) return TypedNumber{std::nullopt, HUGE_VAL};
    }
    if (hex) return std::nullopt;
    // A fraction or a sign: a real number, written plainly.
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return std::nullopt;
    const std::string copy(text);
    char* stop = nullptr;
    const double real = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size()) return std::nullopt;
    return TypedNumber{std::nullopt, real};
}

std::optional<Comparison> ComparisonOf(const Token& token) {
    switch (token.kind) {
        case TokenKind::Equal:
            return Comparison::Equal;
        case TokenKind::NotEqual:
            return Comparison::NotEqual;
        case TokenKind::Less:
            return Comparison::Less;
        case TokenKind::LessEqual:
            return Comparison::LessEqual;
        case TokenKind::Greater:
            return Comparison::Greater;
        case TokenKind::GreaterEqual:
            return Comparison::GreaterEqual;
        default:
            break;
    }
    // "in" is matched case-blind.
    if (token.kind == TokenKind::Word && SameLetters(token.text, "in")) return Comparison::Within;
    return std::nullopt;
}

// A strict bound at the edge gives the empty range [1, 0]: nothing is below 0 or above MAX. "id <
// 0x10" gives [0, 0xF]. Within is left to the caller, which sets each bound separately.
void SetWholeRange(FilterTest& test, Comparison comparison, uint64_t value) {
    constexpr uint64_t MAX = ~uint64_t{0};
    const auto range = [&](uint64_t low, uint64_t high) {
        test.low = low;
        test.high = high;
    };
    switch (comparison) {
        case Comparison::Equal:
        case Comparison::NotEqual:
            range(value, value);
            test.negate = comparison == Comparison::NotEqual;
            break;
        case Comparison::Less:
            value == 0 ? range(1, 0) : range(0, value - 1);
            break;
        case Comparison::LessEqual:
            range(0, value);
            break;
        case Comparison::Greater:
            value == MAX ? range(1, 0) : range(value + 1, MAX);
            break;
        case Comparison::GreaterEqual:
            range(value, MAX);
            break;
        case Comparison::Within:
            break;
    }
}

// Strict bounds step to the adjacent double: with "dt < 5", highReal is the largest double below
// 5. Only one bound changes, so the other must still hold its default.
void SetRealRange(FilterTest& test, Comparison comparison, double value) {
    const double infinity = HUGE_VAL;
    switch (comparison) {
        case Comparison::Equal:
        case Comparison::NotEqual:
            test.lowReal = test.highReal = value;
            test.negate = comparison == Comparison::NotEqual;
            break;
        case Comparison::Less:
            test.highReal = std::nextafter(value, -infinity);
            break;
        case Comparison::LessEqual:
            test.highReal = value;
            break;
        case Comparison::Greater:
            test.lowReal = std::nextafter(value, infinity);
            break;
        case Comparison::GreaterEqual:
            test.lowReal = value;
            break;
        case Comparison::Within:
            break;
    }
}

// Every other comparable field, dt and signals, is compared as a real.
bool IsWholeField(FilterField field) {
    return field == FilterField::Id || field == FilterField::Length || field == FilterField::Bytes;
}

// For data bytes the limit is set by the width: data[0:2] is 16 bits, giving 0xFFFF. A 64-bit span
// returns all ones directly, as shifting by 64 is undefined.
uint64_t FieldMax(const FilterTest& test) {
    switch (test.field) {
        case FilterField::Id:
            return 0x1FFFFFFF;
        case FilterField::Length:
            return 15;
        case FilterField::Bytes: {
            const int bits = 8 * (test.endByte - test.firstByte);
            return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
        }
        default:
            return ~uint64_t{0};
    }
}

}  // namespace tovrin
