// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "sim/virtual_converter.h"

namespace tovrin {

constexpr const char* VIRTUAL_PORT_NAME = "virtual converter (demo)";

// A port text made ready to open, the same way for the window and the command line:
// the device behind it and its number, and the converter that runs behind the virtual
// entry while this lives.
struct PortTarget {
    std::string devicePath;   // empty when the text names no port
    unsigned portNumber = 0;  // what error boxes show as "Port: n"
    std::string refusal;      // why the text names no port
    std::unique_ptr<sim::VirtualConverter> converter;
};

// VIRTUAL_PORT_NAME starts a virtual converter with demo traffic and a simulated engine
// ECU that answers OBD-II and UDS requests sent to it; COM1..COM99 and
// device paths resolve as the link layer says.
PortTarget PreparePort(const std::string& portText);

}  // namespace tovrin
