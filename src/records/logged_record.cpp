// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/logged_record.h"

namespace tovrin {

FrameEvent FrameEventOf(const TrafficRecord& row) {
    FrameEvent logged{row.epochMicros, row.frame, row.direction == Direction::Send};
    CanFrame& frame = logged.frame;
    // The identifier is rewritten in place from the copied frame's own fields.
    frame.id = BusIdentifier(frame);
    // A remote frame keeps no bytes: its carried count and data are emptied.
    if (frame.remote()) {
        frame.carried = 0;
        frame.data = {};
    }
    return logged;
}

}  // namespace tovrin
