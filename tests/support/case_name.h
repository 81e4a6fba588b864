#pragma once
#include <gtest/gtest.h>

#include <string>

namespace tovrin::test {

// Names parameterised cases by their own `name` member, so that test lists and
// failures read like the table of cases.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace tovrin::test
