// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/filter_lexer.h"
#include "analysis/filter_tree.h"

namespace tovrin {

// The values a filter's tests compare against: numbers as typed, and each comparison
// turned into the range of values that pass it.

bool HasHexPrefix(std::string_view text);

// A number as typed: whole (decimal or 0x hexadecimal, up to 64 bits) or not.
struct TypedNumber {
    std::optional<uint64_t> whole;
    double real = 0;
};
std::optional<TypedNumber> ReadNumber(std::string_view text);

enum class Comparison { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Within };
std::optional<Comparison> ComparisonOf(const Token& token);

// A comparison with one value as a range of whole numbers; "< 0" and "> max" hold nothing.
void SetWholeRange(FilterTest& test, Comparison comparison, uint64_t value);
void SetRealRange(FilterTest& test, Comparison comparison, double value);

bool IsWholeField(FilterField field);
// The largest value a whole-number field can hold.
uint64_t FieldMax(const FilterTest& test);

}  // namespace tovrin
