// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bus_error_state.h"

namespace tovrin {

BusErrorSample ReadBusErrorSample(const uint8_t fields[6], int64_t epochMicros) {
    BusErrorSample sample;
    sample.epochMicros = epochMicros;
    sample.receiveErrors = fields[0];
    sample.transmitErrors = fields[1];
    // Checked bus-off first, so a report setting several flags gives the worst one.
    sample.flag = fields[2]   ? ErrorFlag::BusOff
                  : fields[3] ? ErrorFlag::Passive
                  : fields[4] ? ErrorFlag::Warning
                              : ErrorFlag::None;
    // Only the low three bits are kept: 0x1B gives 3.
    sample.lastErrorCode = fields[5] & 0x07;
    return sample;
}

bool ErrorStateWatch::Changed(const BusErrorSample& sample) {
    // The counters are ignored, and only the flag is compared with the report before.
    const bool changed = m_seen && sample.flag != m_flag;
    m_seen = true;
    m_flag = sample.flag;
    return changed;
}

}  // namespace tovrin
