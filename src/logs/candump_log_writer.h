// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/log_text.h"

namespace tovrin {

inline constexpr char CANDUMP_INTERFACE_NAME[] = "tovrin0";

// One candump log line: "(1796997807.045123) tovrin0 123#1122", the frame in
// candump's frame syntax. With the direction, " T" (sent) or " R" (received) follows,
// as can-utils writes and reads it; some readers refuse lines with it.
std::string CandumpLine(const FrameEvent& logged, bool withDirection);

// A candump log: one line per frame, nothing before or after.
class CandumpLog final : public LogText {
public:
    explicit CandumpLog(bool withDirection) : m_withDirection(withDirection) {}
    std::string Opening() override { return {}; }
    std::string FrameLines(const FrameEvent& logged) override { return CandumpLine(logged, m_withDirection); }
    std::string Closing() const override { return {}; }

private:
    bool m_withDirection;
};

}  // namespace tovrin
