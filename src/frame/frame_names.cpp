// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frame_names.h"

namespace tovrin {

std::string_view DirectionText(Direction direction, bool english) {
    // Any value other than Receive is named Send.
    if (direction == Direction::Receive) return english ? "Receive" : "接受";
    return english ? "Send" : "发送";
}

std::string_view FrameTypeText(FrameType type, bool english) {
    // Any type other than Data is named a remote frame.
    if (type == FrameType::Data) return english ? "Data frame" : "数据帧";
    return english ? "Remote frame" : "远程帧";
}

std::string_view FrameFormatText(FrameFormat format, Direction direction, bool english) {
    if (format == FrameFormat::Standard) return english ? "Standard frame" : "标准帧";
    // The Chinese word is the same for both directions; only the English one changes, by the
    // capital F.
    if (!english) return "扩展帧";
    return direction == Direction::Send ? "Extended Frame" : "Extended frame";
}

std::vector<std::string> FrameFormatEntries(bool english) {
    // Both entries take the Send spelling, so the selector shows "Extended Frame" in English;
    // position 0 is standard and 1 extended, as FrameFormatOfEntry reads them.
    return {std::string(FrameFormatText(FrameFormat::Standard, Direction::Send, english)),
            std::string(FrameFormatText(FrameFormat::Extended, Direction::Send, english))};
}

std::vector<std::string> FrameTypeEntries(bool english) {
    return {std::string(FrameTypeText(FrameType::Data, english)),
            std::string(FrameTypeText(FrameType::Remote, english))};
}

FrameFormat FrameFormatOfEntry(int frameTypeEntry) {
    // Only position 0 is standard; any other value, 1 or a negative one such as -1, gives
    // extended.
    return frameTypeEntry == 0 ? FrameFormat::Standard : FrameFormat::Extended;
}

}  // namespace tovrin
