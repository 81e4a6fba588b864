// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "link/port_list.h"

namespace tovrin::cli {
namespace {

// Prints one line per serial port found, with the device path, a tab and the PortSummary text, and
// fails with CommandFailure when the port list cannot be read.
constexpr std::string_view USAGE =
    "usage: tovrin-cli ports\n"
    "Lists the serial ports: the device path, a tab, and what the system says about it\n"
    "(maker, product, driver, its /dev/serial/by-id/ names). The window lists the same.\n";

int RunPorts(const Arguments& args) {
    CheckPositionalCount(args, 0, 0);
    const auto ports = ListSerialPorts();
    // An empty optional, not an empty list, means the listing failed; finding no ports prints
    // nothing and succeeds.
    if (!ports) throw CommandFailure("cannot list the serial ports: /sys/class/tty cannot be read");
    for (const SerialPortEntry& port : *ports) std::printf("%s\t%s\n", port.path.c_str(), PortSummary(port).c_str());
    return 0;
}

}  // namespace

const Command& PortsCommand() {
    static const Command command{"ports", "list the serial ports", USAGE, {}, RunPorts};
    return command;
}

}  // namespace tovrin::cli
