// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "link/packet.h"

namespace tovrin::test {

// A frame as a test writes it down: identifier, format, type and the bytes it carries.
CanFrame MakeFrame(uint32_t id, FrameFormat format, FrameType type, const Bytes& data);

}  // namespace tovrin::test
