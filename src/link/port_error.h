// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "link/port_lock.h"

namespace tovrin {

// The serial channel's error box: what a failed port operation tells the user.
struct PortError {
    std::string text;
    std::string caption;
};

PortError MakePortError(const std::string& operation, const std::string& systemText, unsigned portNumber);
PortError MakePortError(const std::string& operation, int errorNumber, unsigned portNumber);

// Why a device could not be opened, in one sentence that names the cure or the holder.
std::string OpenFailureText(const std::string& devicePath, int errorNumber, const std::optional<LockHolder>& holder);

}  // namespace tovrin
