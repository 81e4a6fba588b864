// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/log_text.h"

namespace tovrin {

// A classic capture file (little-endian, microsecond times, the SocketCAN link type):
// its header, then one record per frame. It has no direction and no channel.
class PcapLog final : public LogText {
public:
    std::string Opening() override;
    std::string FrameLines(const FrameEvent& logged) override;
    std::string Closing() const override { return {}; }
};

}  // namespace tovrin
