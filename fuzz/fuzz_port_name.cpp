// SPDX-License-Identifier: GPL-3.0-or-later
// Port names are typed by users and stored in settings files: every text either names
// a device with a number the receive path accepts, or is refused with a reason.
#include <cstdint>
#include <string>

#include "link/port_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto n = tovrin::ComNumber(text); n && (*n < 1 || *n > 99)) __builtin_trap();
    const unsigned number = tovrin::PortNumberOfResolvedPath(text);
    if (number < 1 || number > 255) __builtin_trap();
    const tovrin::PortResolution resolved = tovrin::ResolvePortName(text, "/nonexistent/fuzz-root");
    if (resolved.devicePath.empty() == resolved.refusal.empty()) __builtin_trap();
    if (!resolved.devicePath.empty() && (resolved.portNumber < 1 || resolved.portNumber > 255)) __builtin_trap();
    return 0;
}
