// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "frame/can_frame.h"
#include "logs/skipped_frames.h"

namespace tovrin {

// A frame as capture files with the SocketCAN link type hold it: the identifier and
// its flags big-endian, the length, the FD flags, the classic length code above 8,
// then eight data bytes (none for a remote frame).
inline constexpr uint16_t SOCKETCAN_LINK_TYPE = 227;
inline constexpr size_t SOCKETCAN_CLASSIC_SIZE = 16;

std::string SocketCanPacket(const CanFrame& frame);

struct SocketCanRead {
    std::optional<CanFrame> frame;
    std::optional<SkippedKind> skipped;  // a frame a classic bus cannot carry
    std::string problem;                 // neither: why the bytes are no frame
};
SocketCanRead ReadSocketCanPacket(std::string_view packet);

}  // namespace tovrin
