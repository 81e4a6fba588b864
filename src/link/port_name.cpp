// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_name.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <system_error>

namespace tovrin {
namespace fs = std::filesystem;
namespace {

// ResolveComNumber tries these families in this order and takes the first device that exists, so
// COM3 is /dev/ttyUSB2 if present, else /dev/ttyACM2, else /dev/ttyS2.
constexpr std::array<std::string_view, 3> COM_DEVICE_FAMILIES{"ttyUSB", "ttyACM", "ttyS"};

// Ranges of port numbers by device name; together with the rest they fill 1..255.
struct NumberRange {
    std::string_view prefix;
    unsigned first, count;
};
// The ranges give ttyUSB 1..99, ttyACM 100..139, ttyS 140..171 and pts 172..235. An index past its
// range wraps: ttyUSB99 gives 1 + 99 % 99 = 1, the same as ttyUSB0.
constexpr std::array<NumberRange, 4> NUMBER_RANGES{{
    {"ttyUSB", 1, 99},
    {"ttyACM", 100, 40},
    {"ttyS", 140, 32},
    {"pts/", 172, 64},
}};
// Every name outside the four ranges gets 236..255.
constexpr unsigned OTHER_FIRST = 236, OTHER_COUNT = 20;

bool StartsWithCom(std::string_view text) {
    return text.size() >= 3 && std::toupper(static_cast<unsigned char>(text[0])) == 'C' &&
           std::toupper(static_cast<unsigned char>(text[1])) == 'O' &&
           std::toupper(static_cast<unsigned char>(text[2])) == 'M';
}

// The digit limit keeps the value from wrapping: nine digits stay below 2^32.
std::optional<unsigned> SmallDecimal(std::string_view digits, size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// The 32-bit FNV-1a hash gives the same value on every run for the same path.
std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// "ttyUSB0", or "pts/3" for a pseudo-terminal: what the ranges are looked up by.
std::string_view DeviceKey(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return path;
    const std::string_view directory = path.substr(0, slash);
    // For "/dev/pts/3" the slash is at 8, and substr(5) keeps the "pts/" part, giving "pts/3". A
    // bare "pts/3" has its slash at 3 and is returned whole.
    if (directory == "pts" || directory.ends_with("/pts")) return path.substr(slash - 3);
    return path.substr(slash + 1);
}

PortResolution ResolveComNumber(const std::string& text, unsigned n, const fs::path& root) {
    // COM numbers count from 1 and device indexes from 0, so COM1 looks for index "0".
    const std::string index = std::to_string(n - 1);
    std::string tried;
    for (const std::string_view family : COM_DEVICE_FAMILIES) {
        const fs::path device = root / "dev" / (std::string(family) + index);
        std::error_code error;
        // An exists() error counts as no device, and the next family is tried.
        if (fs::exists(device, error)) return {device.string(), n, {}};
        tried += (tried.empty() ? "" : ", ") + device.string();
    }
    // The refusal names every path tried, as "COM2 names no device: there is no /dev/ttyUSB1,
    // /dev/ttyACM1, /dev/ttyS1."
    return {{}, 0, text + " names no device: there is no " + tried + "."};
}

}  // namespace

std::optional<unsigned> ComNumber(std::string_view text) {
    if (!StartsWithCom(text)) return std::nullopt;
    // At most two digits, so COM100 is no COM name. COM0 is refused, and COM01 reads as 1.
    const std::optional<unsigned> n = SmallDecimal(text.substr(3), 2);
    if (!n || *n == 0) return std::nullopt;
    return n;
}

PortResolution ResolvePortName(const std::string& text, const fs::path& root) {
    if (text.empty()) return {{}, 0, "no port was given."};
    if (const std::optional<unsigned> n = ComNumber(text)) return ResolveComNumber(text, *n, root);
    // A COM-like text that ComNumber refused, such as "COM100" or "COMX", is refused unless it
    // holds a slash, which makes it a path.
    if (StartsWithCom(text) && text.find('/') == std::string::npos)
        return {{}, 0, text + " is not a port name: give COM1 to COM99 or a device path such as /dev/ttyUSB0."};
    // The path is not checked here; whether it exists only shows when it is opened.
    return {text, PortNumberOfDevice(text), {}};
}

unsigned PortNumberOfDevice(const std::string& devicePath) {
    std::error_code error;
    const fs::path real = fs::canonical(devicePath, error);
    // When the path cannot be resolved, its number comes from the name as given.
    return PortNumberOfResolvedPath(error ? devicePath : real.string());
}

unsigned PortNumberOfResolvedPath(std::string_view path) {
    const std::string_view key = DeviceKey(path);
    for (const NumberRange& range : NUMBER_RANGES) {
        if (!key.starts_with(range.prefix)) continue;
        // A suffix that is no number, as in "ttySAC0", tries the next range and then the hash.
        // ttyS33 gives 140 + 33 % 32 = 141.
        if (const std::optional<unsigned> index = SmallDecimal(key.substr(range.prefix.size()), 9))
            return range.first + *index % range.count;
    }
    // The hash covers the whole path, not just the device key.
    return OTHER_FIRST + Fnv1a(path) % OTHER_COUNT;
}

}  // namespace tovrin
