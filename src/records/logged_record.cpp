#include "records/logged_record.h"

namespace tovrin {

LoggedFrame LoggedFrameOf(const TrafficRecord& row) {
    LoggedFrame logged{row.epochMicros, row.frame, row.direction == Direction::Send};
    CanFrame& frame = logged.frame;
    frame.id = LoggedIdentifier(frame);
    if (frame.remote()) {
        frame.carried = 0;
        frame.data = {};
    }
    return logged;
}

}  // namespace tovrin
