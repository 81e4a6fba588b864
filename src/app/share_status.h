// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>

namespace tovrin {

// What the share window shows of the converter shared with other CAN tools.
struct ShareStatus {
    bool active = false;
    std::string ptyPath;     // the SLCAN pseudo-terminal
    std::string tcpAddress;  // the socketcand server, "127.0.0.1:29536"
    size_t clients = 0;
    std::string notice;  // the last thing worth a line: a client came or went, the converter went
};

}  // namespace tovrin
