// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <functional>
#include <optional>

namespace tovrin::test {

// Runs body in a child process and gives its result (0..255), or nothing when it does
// not end within the limit: then it is killed. For steps that may block for ever, so a
// fault makes the test fail instead of hanging the suite.
std::optional<int> ResultWithin(const std::function<int()>& body,
                                std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace tovrin::test
