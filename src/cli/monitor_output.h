// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "records/traffic_record.h"
#include "signals/message_index.h"

namespace tovrin::cli {

// The text monitor prints: what comes before the first frame, each frame's lines,
// and what ends the text as it stands.
class MonitorOutput {
public:
    virtual ~MonitorOutput() = default;
    virtual std::string Opening() = 0;
    virtual std::string FrameLines(const TrafficRecord& row) = 0;
    virtual std::string Closing() const = 0;
};

// "records" (the English lines of the record text file, ending in LF instead of
// CR LF), "candump", "candump-direction", "asc", "csv", or "signals" and "json" (see
// MakeSignalOutput), decoded with the messages when there are any. Throws UsageError
// for another name, and for messages with a format that shows no signals.
std::unique_ptr<MonitorOutput> MakeMonitorOutput(std::string_view format, const MessageIndex* messages);

}  // namespace tovrin::cli
