// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/bus_log.h"
#include "logs/byte_window.h"
#include "logs/log_reader.h"

namespace tovrin {

// A classic capture file with the SocketCAN link type, in either byte order, with
// microsecond or nanosecond times. A damaged record ends the reading, told with its
// offset: the records after it cannot be found.
class PcapReader final : public LogReader {
public:
    PcapReader(ByteInput& in, std::string name, BusLog& report)
        : m_window(in), m_name(std::move(name)), m_report(report) {}
    bool Next(FrameEvent& logged) override;

private:
    bool ReadHeader();
    void Stop(const std::string& why);

    ByteWindow m_window;
    std::string m_name;
    BusLog& m_report;
    bool m_started = false, m_stopped = false;
    bool m_bigEndian = false;
    bool m_nanos = false;
};

}  // namespace tovrin
