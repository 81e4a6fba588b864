// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_platform.h"

#include <ctime>

namespace tovrin::test {

// Splits the microseconds into whole seconds for gmtime_r and keeps the leftover as milliseconds,
// so 1796997807045000 gives a millisecond field of 45, the same as the default `now`.
LocalTime FakePlatform::LocalTimeAt(int64_t epochMicros) {
    const std::time_t seconds = static_cast<std::time_t>(epochMicros / 1'000'000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The tm struct counts years from 1900 and months from 0, hence the offsets; the raw
    // microseconds are passed along unchanged.
    return LocalTime{utc.tm_year + 1900,
                     utc.tm_mon + 1,
                     utc.tm_mday,
                     utc.tm_hour,
                     utc.tm_min,
                     utc.tm_sec,
                     static_cast<int>(epochMicros % 1'000'000 / 1000),
                     epochMicros};
}

}  // namespace tovrin::test
