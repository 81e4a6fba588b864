// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/utc_test.h"

#include <cstdlib>
#include <ctime>

namespace tovrin::test {

void UtcTest::SetUp() {
    // TZ is remembered only if it was set, so TearDown can restore it, or remove it when it was
    // absent; tzset makes the C library read TZ again.
    if (const char* tz = std::getenv("TZ")) m_savedTz = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

void UtcTest::TearDown() {
    if (m_savedTz)
        ::setenv("TZ", m_savedTz->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace tovrin::test
