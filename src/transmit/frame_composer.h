// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "frame/can_frame.h"
#include "frame/frame_data.h"
#include "frame/frame_id.h"

namespace tovrin {

// One frame ready to be sent, with the texts its record shows.
struct ComposedFrame {
    FrameFormat format = FrameFormat::Standard;
    FrameType type = FrameType::Data;
    FrameId id;
    FrameData data;
    std::string dataText;    // as entered
    std::string lengthText;  // data length in decimal
};

ComposedFrame ComposeFrame(FrameFormat format, FrameType type, FrameId id, FrameData data, std::string dataText);

// For the packet builders: BuildDataPacket(ToCanFrame(f)), BuildFramePacket(ToCanFrame(f)).
CanFrame ToCanFrame(const ComposedFrame& frame);

}  // namespace tovrin
