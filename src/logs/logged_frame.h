#pragma once
#include <cstdint>

#include "link/can_frame.h"

namespace tovrin {

// One frame of a bus log: what the bus carried, when it arrived (microseconds since
// the epoch) and whether this end sent it. The identifier is the bus's own: 11 bits
// for a standard frame, 29 for an extended one. A data frame holds `carried` bytes
// (as many as its length, at most 8 when read from a log); a remote frame holds none.
struct LoggedFrame {
    int64_t epochMicros = 0;
    CanFrame frame;
    bool sent = false;
};

inline constexpr uint32_t STANDARD_ID_MAX = 0x7FF;
inline constexpr uint32_t EXTENDED_ID_MAX = 0x1FFFFFFF;

constexpr uint32_t IdentifierMax(FrameFormat format) {
    return format == FrameFormat::Extended ? EXTENDED_ID_MAX : STANDARD_ID_MAX;
}
// The identifier as the bus carries it: a standard frame's packet has room for 16
// bits, and the bits above the format's width mean nothing on the bus.
constexpr uint32_t LoggedIdentifier(const CanFrame& frame) { return frame.id & IdentifierMax(frame.format); }
// Why an identifier above IdentifierMax cannot be the format's.
const char* IdentifierTooLargeText(FrameFormat format);

// Equal as a log tells them: time, direction, identifier, format, type, length and
// the bytes a data frame carries.
bool operator==(const LoggedFrame& a, const LoggedFrame& b);

}  // namespace tovrin
