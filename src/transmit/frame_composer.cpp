// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/frame_composer.h"

#include <algorithm>

namespace tovrin {

ComposedFrame ComposeFrame(FrameFormat format, FrameType type, FrameId id, FrameData data, std::string dataText) {
    ComposedFrame frame;
    frame.format = format;
    frame.type = type;
    // lengthText is taken from data.length rather than from the entered text, so the two always
    // agree: eight bytes give "8".
    frame.lengthText = std::to_string(data.length);
    frame.id = std::move(id);
    frame.data = data;
    frame.dataText = std::move(dataText);
    return frame;
}

CanFrame ToCanFrame(const ComposedFrame& frame) {
    CanFrame can;
    can.id = frame.id.value;
    can.format = frame.format;
    can.type = frame.type;
    can.length = frame.data.length;
    // carried equals length, so the frame carries every byte it declares; the copy, though, writes
    // all of data.bytes into can.data, whatever the length.
    can.carried = frame.data.length;
    std::copy(frame.data.bytes.begin(), frame.data.bytes.end(), can.data.begin());
    return can;
}

}  // namespace tovrin
