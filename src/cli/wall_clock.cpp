/*
 * Reads the system clock as microseconds since 1970 and turns them into local time with
 * LocalTimeAt.
 */
#include "cli/wall_clock.h"

#include <chrono>

namespace tovrin::cli {

LocalTime WallClockNow() {
    using std::chrono::microseconds;
    return LocalTimeAt(
        std::chrono::duration_cast<microseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace tovrin::cli
