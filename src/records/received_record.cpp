// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/received_record.h"

namespace tovrin {

// Only the direction is fixed here; the texts come from the TrafficRecord constructor.
TrafficRecord ReceivedRecord(const CanFrame& frame, const LocalTime& time, bool english) {
    return TrafficRecord(frame, Direction::Receive, time, english);
}

}  // namespace tovrin
