// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logs/log_formats.h"

namespace tovrin {

// Which frames go through a conversion. Empty: all of them. A display filter plugs in
// here once frames can be chosen by expression.
using FramePredicate = std::function<bool(const FrameEvent&)>;

// What a written format cannot hold of the frames it was given, each said once:
// "TRC 1.1 keeps times to a tenth of a millisecond: 3 frames moved".
class LostDetails {
public:
    LostDetails(std::string_view formatName, LogHolds holds) : m_name(formatName), m_holds(holds) {}
    void See(const FrameEvent& logged);
    std::vector<std::string> Notes() const;

private:
    std::string m_name;
    LogHolds m_holds;
    uint64_t m_sent = 0;
    uint64_t m_otherChannels = 0;  // frames on a channel above 1
    uint64_t m_finerTimes = 0;     // frames whose time the format rounds
};

// Reads every frame from `reader`, and hands those `keep` lets through to `writer`.
// `progress` hears the count of frames read from time to time. Returns the count written.
uint64_t ConvertLog(LogReader& reader, LogWriter& writer, const FramePredicate& keep, LostDetails& lost,
                    const std::function<void(uint64_t)>& progress = {});

}  // namespace tovrin
