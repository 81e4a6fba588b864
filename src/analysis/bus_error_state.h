// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace tovrin {

// The converter's error state, worst first as its report ranks the flags.
enum class ErrorFlag : uint8_t { None, Warning, Passive, BusOff };

// One bus state report at the moment it arrived.
struct BusErrorSample {
    int64_t epochMicros = 0;
    uint8_t receiveErrors = 0;
    uint8_t transmitErrors = 0;
    ErrorFlag flag = ErrorFlag::None;
    uint8_t lastErrorCode = 0;  // 0..7
};

// The six fields of a report in report order: receive and transmit error counters,
// bus-off, error-passive and error-warning flags, last error code (low three bits).
BusErrorSample ReadBusErrorSample(const uint8_t fields[6], int64_t epochMicros);

// Tells when the error state differs from the report before; the first report only
// sets where it stands.
class ErrorStateWatch {
public:
    bool Changed(const BusErrorSample& sample);

private:
    bool m_seen = false;
    ErrorFlag m_flag = ErrorFlag::None;
};

}  // namespace tovrin
