// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/can_frames.h"

#include <algorithm>

namespace tovrin::test {

// Sets both the declared length and the carried count to the number of bytes given, and copies
// those bytes to the front of `data`. Every other field keeps the CanFrame default.
CanFrame MakeFrame(uint32_t id, FrameFormat format, FrameType type, const Bytes& data) {
    CanFrame frame;
    frame.id = id;
    frame.format = format;
    frame.type = type;
    frame.length = frame.carried = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), frame.data.begin());
    return frame;
}

}  // namespace tovrin::test
