// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "frame/frame_event.h"
#include "records/traffic_record.h"

namespace tovrin {

// What a bus log keeps of a record: its arrival time, direction and frame, with the
// identifier cut to the format's width (a standard frame's packet has room for 16
// bits, and the bits above the 11 mean nothing on the bus) and no bytes for a remote
// frame.
FrameEvent FrameEventOf(const TrafficRecord& row);

}  // namespace tovrin
