// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/log_text.h"

namespace tovrin {

// A capture file of the next generation: a section header, one interface per channel
// ("can0" for channel 1, in channel order, each made when it is first needed), then
// one packet block per frame with its direction and a microsecond time.
class PcapngLog final : public LogText {
public:
    std::string Opening() override;
    std::string FrameLines(const FrameEvent& logged) override;
    std::string Closing() const override { return {}; }

private:
    unsigned m_interfaces = 0;
};

}  // namespace tovrin
