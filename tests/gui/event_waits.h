// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <functional>

#include <QTest>

#include "support/pump.h"

namespace tovrin::test {

// For proving that something does NOT happen: runs the window's events for `span` and
// fails at the first moment `holds` is false.
inline ::testing::AssertionResult HoldsThroughout(std::chrono::milliseconds span, const std::function<bool()>& holds) {
    return HoldsThroughout(span, holds, [] { QTest::qWait(5); });
}

}  // namespace tovrin::test
