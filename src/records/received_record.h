// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "frame/can_frame.h"
#include "records/local_time.h"
#include "records/traffic_record.h"

namespace tovrin {

// The record of a received frame. The No text is left empty: placement numbers it.
// Data Length shows the length the packet announced; Data shows only the bytes the
// packet really carried, so a 0x01 packet announcing more than 8 never reads past it.
TrafficRecord ReceivedRecord(const CanFrame& frame, const LocalTime& time, bool english);

}  // namespace tovrin
