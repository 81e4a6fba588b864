// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tovrin {

struct SerialPortEntry {
    std::string path;                    // /dev/ttyUSB0
    std::string description;             // maker, product and driver where the system knows them
    std::vector<std::string> byIdNames;  // the /dev/serial/by-id/ links to it, by name
};

// The terminals of <root>/sys/class/tty that have a device behind them, by name, with
// their paths under <root>/dev. Nothing when the class directory cannot be read.
std::optional<std::vector<SerialPortEntry>> ListSerialPorts(const std::filesystem::path& root = "/");

// The description followed by the by-id names, on one line.
std::string PortSummary(const SerialPortEntry& port);

}  // namespace tovrin
