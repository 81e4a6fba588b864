// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/local_time.h"

#include <ctime>

namespace tovrin {

// Example: -1,500,000 µs truncates to -1 s and -500,000 µs; the correction below turns that into
// -2 s and 500,000 µs, which is 500 ms.
LocalTime LocalTimeAt(int64_t epochMicros) {
    // Floor division: a moment before 1970 still has its milliseconds in 0..999.
    int64_t seconds = epochMicros / 1'000'000;
    int64_t micros = epochMicros % 1'000'000;
    if (micros < 0) {
        --seconds;
        micros += 1'000'000;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Converts with the process's local time zone; the tm fields are offset below because tm_year
    // counts from 1900 and tm_mon from 0.
    localtime_r(&whole, &local);
    // epochMicros keeps the exact input, not the whole seconds handed to localtime_r.
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>(micros / 1000),
                     epochMicros};
}

}  // namespace tovrin
