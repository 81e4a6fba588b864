// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "logs/bus_log.h"
#include "logs/byte_window.h"
#include "logs/log_reader.h"

namespace tovrin {

// A capture file of the next generation: sections in either byte order, interfaces of
// any time resolution (those of other link types left aside), packet blocks with their
// direction. The channel is the interface's place among the section's, from 1.
// A block whose length cannot be right ends the reading, told with its offset.
class PcapngReader final : public LogReader {
public:
    PcapngReader(ByteInput& in, std::string name, BusLog& report)
        : m_window(in), m_name(std::move(name)), m_report(report) {}
    bool Next(FrameEvent& logged) override;

private:
    struct Interface {
        bool socketCan;
        uint8_t resolution;  // if_tsresol: 10^-n s, or 2^-n s with the top bit set
    };

    void ReadSectionHeader(std::string_view block);
    void ReadInterface(std::string_view body);
    bool ReadPacket(std::string_view body, uint64_t offset, FrameEvent& logged);
    uint32_t U32(std::string_view bytes, size_t at) const;
    uint16_t U16(std::string_view bytes, size_t at) const;
    void Tell(uint64_t offset, const std::string& what);

    ByteWindow m_window;
    std::string m_name;
    BusLog& m_report;
    bool m_bigEndian = false;
    bool m_stopped = false;
    std::vector<Interface> m_interfaces;
};

}  // namespace tovrin
