// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "frame/can_frame.h"

namespace tovrin {

// Where a frame came from: the bus through the converter, one of this program's
// senders, or a log file.
enum class FrameSource : uint8_t { Converter, SendRow, FrameList, AutoAnswer, Replay, ShareClient, Log };

// One frame with its envelope: what the bus carried, when it arrived (microseconds
// since the epoch), whether this end sent it and where it came from. The identifier
// is the bus's own: 11 bits for a standard frame, 29 for an extended one. A data
// frame holds `carried` bytes (as many as its length, at most 8 when read from a
// log); a remote frame holds none.
struct FrameEvent {
    int64_t epochMicros = 0;
    CanFrame frame;
    bool sent = false;
    FrameSource source = FrameSource::Converter;
    uint8_t channel = 0;  // the bus a multi-channel log names, from 1; 0 where none is named
};

// Equal as a log tells them: time, direction, identifier, format, type, length and
// the bytes a data frame carries. The source is not part of a log; the channel is
// not part of most.
bool operator==(const FrameEvent& a, const FrameEvent& b);

}  // namespace tovrin
