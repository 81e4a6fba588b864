#include "records/local_time.h"

#include <ctime>

namespace tovrin {

LocalTime LocalTimeAt(int64_t epochMicros) {
    const std::time_t seconds = static_cast<std::time_t>(epochMicros / 1'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec,         static_cast<int>(epochMicros % 1'000'000 / 1000), epochMicros};
}

}  // namespace tovrin
