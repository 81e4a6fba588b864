// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "logs/log_text.h"

namespace tovrin {

// One frame line on its channel (1 when it has none), its time in seconds after the log's date:
// "   0.001234 1  123             Rx   d 2 11 22"; extended identifiers end in x.
std::string AscFrameLine(const FrameEvent& logged, int64_t dateMicros);

// An ASC log. Its date is the first frame's moment to the millisecond, and frame
// times count from that date, so date and time give each frame's moment to the
// microsecond. The header is written together with the first frame; a log without
// frames is empty.
class AscLog final : public LogText {
public:
    std::string Opening() override;
    std::string FrameLines(const FrameEvent& logged) override;
    std::string Closing() const override;

private:
    std::optional<int64_t> m_dateMicros;
};

}  // namespace tovrin
