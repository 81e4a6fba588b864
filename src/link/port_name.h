// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// A port text resolved to the device it opens. Users of the converter's older tools
// type COM1 to COM99; everyone else gives a device path.
struct PortResolution {
    std::string devicePath;   // empty when the text names no port
    unsigned portNumber = 0;  // 1..255, what the error boxes show as "Port: n"
    std::string refusal;      // why the text names no port
};

// COM<n> (any case, n 1..99) is the n-th USB serial adapter, else the n-th ACM device,
// else the n-th on-board port, found under `root`; any other text that starts with
// "COM" is refused; anything else is a device path.
PortResolution ResolvePortName(const std::string& text, const std::filesystem::path& root = "/");

// 1..99 for COM1..COM99; nothing for a text that is not such a name.
std::optional<unsigned> ComNumber(std::string_view text);

// A device path's own number: the same for every run and every name of the device
// (links are followed), distinct for the devices a machine usually has.
unsigned PortNumberOfDevice(const std::string& devicePath);

// The number of a device already resolved to its real path: /dev/ttyUSB<k> is k + 1,
// as COM<k+1> names it; ACM, on-board and pseudo-terminals have ranges of their own,
// and any other name a hash in the last range.
unsigned PortNumberOfResolvedPath(std::string_view path);

}  // namespace tovrin
