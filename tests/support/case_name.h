// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace tovrin::test {

// Names parameterised cases by their own `name` member, so that test lists and
// failures read like the table of cases.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

// Prints a case as its name where a failure or a test list quotes the parameter, not as
// the bytes of the struct. A file brings it to its cases with `using test::PrintTo;`.
template <class Case>
requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace tovrin::test
