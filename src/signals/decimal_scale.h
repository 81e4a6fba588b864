// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace tovrin {

// raw × factor + offset as the decimals of a DBC file mean it. Binary arithmetic makes
// 1108 × 0.1 into 110.80000000000001; here factor and offset are taken as the decimal
// fractions their shortest texts show, the sum is formed exactly in whole numbers and
// rounded once, so 1108 × 0.1 gives the double nearest 110.8. Where the whole numbers
// would not stay exact, it falls back to binary arithmetic.
class DecimalScale {
public:
    DecimalScale() = default;  // factor 1, offset 0
    DecimalScale(double factor, double offset);

    double Of(int64_t raw) const;
    double Of(uint64_t raw) const;
    // A float signal's number: whole ones as above; a zero keeps its sign.
    double OfReal(double value) const;

private:
    double Binary(double raw) const { return raw * m_factor + m_offset; }

    double m_factor = 1, m_offset = 0;
    // factor = m_factorDigits × 10^m_exponent, offset = m_offsetDigits × 10^m_exponent
    int64_t m_factorDigits = 1, m_offsetDigits = 0;
    int m_exponent = 0;
    bool m_decimal = true;  // false: the digits did not fit, binary arithmetic it is
};

}  // namespace tovrin
