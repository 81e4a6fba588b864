// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/decimal_scale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tovrin {
namespace {

constexpr int64_t kExactWhole = int64_t{1} << 53;  // every whole number up to here is a double
constexpr int kExactPowerOfTen = 22;               // likewise every power of ten up to here

struct Decimal {
    int64_t digits = 0;
    int exponent = 0;  // the value is digits × 10^exponent
};

// The shortest decimal that reads back as the value: "1.108e+02" is 1108 × 10^-1.
Decimal ShortestDecimal(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    Decimal out;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; at < end && *at != 'e'; ++at) {
        if (*at == '.') {
            inFraction = true;
            continue;
        }
        out.digits = out.digits * 10 + (*at - '0');  // at most 17 digits: no overflow
        fractionDigits += inFraction;
    }
    int exponent = 0;
    if (at < end) std::from_chars(at + 1 + (at[1] == '+'), end, exponent);
    out.exponent = exponent - fractionDigits;
    if (negative) out.digits = -out.digits;
    return out;
}

std::optional<int64_t> TimesPowerOfTen(int64_t value, int power) {
    for (int i = 0; i < power; ++i) {
        if (__builtin_mul_overflow(value, 10, &value)) return std::nullopt;
    }
    return value;
}

double PowerOfTen(int power) {
    static const auto powers = [] {
        std::array<double, kExactPowerOfTen + 1> out{};
        double p = 1;
        for (double& entry : out) {
            entry = p;
            p *= 10;
        }
        return out;
    }();
    return powers[static_cast<size_t>(power)];
}

}  // namespace

DecimalScale::DecimalScale(double factor, double offset) : m_factor(factor), m_offset(offset) {
    const Decimal f = ShortestDecimal(factor);
    const Decimal o = offset == 0 ? Decimal{0, f.exponent} : ShortestDecimal(offset);
    m_exponent = std::min(f.exponent, o.exponent);
    const std::optional<int64_t> factorDigits = TimesPowerOfTen(f.digits, f.exponent - m_exponent);
    const std::optional<int64_t> offsetDigits = TimesPowerOfTen(o.digits, o.exponent - m_exponent);
    m_decimal = factorDigits && offsetDigits && std::abs(m_exponent) <= kExactPowerOfTen;
    if (!m_decimal) return;
    m_factorDigits = *factorDigits;
    m_offsetDigits = *offsetDigits;
}

double DecimalScale::Of(int64_t raw) const {
    int64_t sum = 0;
    if (!m_decimal || __builtin_mul_overflow(raw, m_factorDigits, &sum) ||
        __builtin_add_overflow(sum, m_offsetDigits, &sum) || sum > kExactWhole || sum < -kExactWhole) {
        return Binary(static_cast<double>(raw));
    }
    // One rounding: a whole number and a power of ten are both exact doubles.
    const auto whole = static_cast<double>(sum);
    return m_exponent < 0 ? whole / PowerOfTen(-m_exponent) : whole * PowerOfTen(m_exponent);
}

double DecimalScale::Of(uint64_t raw) const {
    if (raw > static_cast<uint64_t>(INT64_MAX)) return Binary(static_cast<double>(raw));
    return Of(static_cast<int64_t>(raw));
}

double DecimalScale::OfReal(double value) const {
    if (value != 0 && std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= kExactWhole) {
        return Of(static_cast<int64_t>(value));
    }
    // -0 × factor is -0 (for a positive factor); adding a zero offset would make it +0.
    return m_offset == 0 ? value * m_factor : Binary(value);
}

}  // namespace tovrin
