// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_list.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tovrin {
namespace fs = std::filesystem;
namespace {

// Empty when the file is missing or unreadable.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The directories from the terminal's device up to the sysfs root, nearest first.
std::vector<fs::path> DeviceAndParents(const fs::path& device, const fs::path& sysRoot) {
    std::vector<fs::path> dirs;
    // Stops at sysRoot, or at the filesystem root when sysRoot could not be resolved and is empty.
    for (fs::path dir = device; dir != sysRoot && dir.has_relative_path(); dir = dir.parent_path()) dirs.push_back(dir);
    return dirs;
}

// The first driver above the terminal's device that is not the serial core's own
// port layer ("port", "ctrl" on newer kernels).
std::string DriverOf(const std::vector<fs::path>& dirs) {
    for (const fs::path& dir : dirs) {
        std::error_code error;
        // The driver link resolves to .../bus/<bus>/drivers/<name>; the bus is the name two levels
        // up, so /sys/bus/serial-base/drivers/port is skipped.
        const fs::path driver = fs::canonical(dir / "driver", error);
        if (error) continue;
        if (driver.parent_path().parent_path().filename() != "serial-base") return driver.filename().string();
    }
    return {};
}

// Maker and product of the USB device the terminal belongs to, if it is one.
std::string UsbNameOf(const std::vector<fs::path>& dirs) {
    for (const fs::path& dir : dirs) {
        std::error_code error;
        // The first directory with idVendor is the USB device itself; maker and product come from
        // it alone.
        if (!fs::exists(dir / "idVendor", error)) continue;
        const std::string maker = FirstLine(dir / "manufacturer"), product = FirstLine(dir / "product");
        // A space only when both names are there; with one missing the other stands alone.
        return maker.empty() || product.empty() ? maker + product : maker + " " + product;
    }
    return {};
}

std::vector<std::string> ByIdLinksTo(const fs::path& byIdDirectory, const fs::path& devicePath) {
    std::vector<std::string> links;
    std::error_code error;
    const fs::path device = fs::canonical(devicePath, error);
    if (error) return links;
    // A missing by-id directory sets error and the loop runs zero times, giving an empty list.
    for (const fs::directory_entry& link : fs::directory_iterator(byIdDirectory, error)) {
        std::error_code linkError;
        // Links that fail to resolve are skipped; the list is sorted so the names come in a stable
        // order.
        if (fs::canonical(link.path(), linkError) == device && !linkError) links.push_back(link.path().string());
    }
    std::sort(links.begin(), links.end());
    return links;
}

void AddPart(std::string& text, const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += ' ';
    text += part;
}

std::string DescriptionOf(const fs::path& device, const fs::path& sysRoot) {
    const std::vector<fs::path> dirs = DeviceAndParents(device, sysRoot);
    std::string text = UsbNameOf(dirs);
    const std::string driver = DriverOf(dirs);
    if (!driver.empty()) AddPart(text, "(" + driver + ")");
    // Text such as "<maker> <product> (<driver>)", with "serial port" when neither is found.
    return text.empty() ? "serial port" : text;
}

// A UART slot the kernel knows but that has no chip behind it says type 0.
bool IsEmptyUartSlot(const fs::path& tty) {
    std::error_code error;
    // Only UART slots have a type file; entries without one are kept.
    return fs::exists(tty / "type", error) && FirstLine(tty / "type") == "0";
}

}  // namespace

// Every path is built under root, so "/" reads the running system.
std::optional<std::vector<SerialPortEntry>> ListSerialPorts(const fs::path& root) {
    const fs::path sysRoot = root / "sys", devRoot = root / "dev";
    std::error_code error;
    fs::directory_iterator entries(sysRoot / "class" / "tty", error);
    // Nothing only when the tty class cannot be read; a readable class with no ports gives an
    // empty list.
    if (error) return std::nullopt;
    std::vector<fs::path> ttys;
    for (const fs::directory_entry& entry : entries) ttys.push_back(entry.path());
    // Name order, not numeric: ttyS10 comes before ttyS2.
    std::sort(ttys.begin(), ttys.end());

    std::error_code sysError;
    // An error leaves realSysRoot empty, and the parent walks then run to the filesystem root.
    const fs::path realSysRoot = fs::canonical(sysRoot, sysError);
    std::vector<SerialPortEntry> ports;
    for (const fs::path& tty : ttys) {
        std::error_code deviceError;
        const fs::path device = fs::canonical(tty / "device", deviceError);
        // Entries with no device link, such as virtual consoles, are left out.
        if (deviceError || IsEmptyUartSlot(tty)) continue;
        // The device node is taken to carry the class entry's name under dev.
        const fs::path devicePath = devRoot / tty.filename();
        ports.push_back({devicePath.string(), DescriptionOf(device, realSysRoot),
                         ByIdLinksTo(devRoot / "serial" / "by-id", devicePath)});
    }
    return ports;
}

std::string PortSummary(const SerialPortEntry& port) {
    // The description followed by each by-id link, separated by spaces.
    std::string text = port.description;
    for (const std::string& name : port.byIdNames) AddPart(text, name);
    return text;
}

}  // namespace tovrin
