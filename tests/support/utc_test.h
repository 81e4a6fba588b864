// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovrin::test {

// Local time is UTC for the test, so texts of local time are known.
class UtcTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::optional<std::string> m_savedTz;
};

}  // namespace tovrin::test
