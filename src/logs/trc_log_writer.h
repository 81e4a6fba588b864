// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "logs/log_text.h"

namespace tovrin {

enum class TrcVersion { V1_1, V2_1 };

// A trace file, CR LF line ends. 2.1 keeps each frame's bus, direction and time to the
// microsecond; 1.1 has no bus and times to a tenth of a millisecond. Its start is the
// first frame's moment to the millisecond; the header is written with the first frame,
// so a log without frames is empty.
class TrcLog final : public LogText {
public:
    explicit TrcLog(TrcVersion version) : m_version(version) {}
    std::string Opening() override;
    std::string FrameLines(const FrameEvent& logged) override;
    std::string Closing() const override { return {}; }

private:
    std::string Header() const;

    TrcVersion m_version;
    std::optional<int64_t> m_startMicros;
    uint64_t m_number = 0;
};

}  // namespace tovrin
