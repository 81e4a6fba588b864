// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_error.h"

#include <cerrno>
#include <cstring>

namespace tovrin {

// Fixed caption; the text names the operation, the system's message and the port number, each on a
// line of its own.
PortError MakePortError(const std::string& operation, const std::string& systemText, unsigned portNumber) {
    return {"WARNING:  " + operation + " Failed with the following error: \n" + systemText +
                "\nPort: " + std::to_string(portNumber) + "\n",
            "Application Error"};
}

// The errno form: strerror's text for the number.
PortError MakePortError(const std::string& operation, int errorNumber, unsigned portNumber) {
    return MakePortError(operation, std::string(std::strerror(errorNumber)), portNumber);
}

std::string OpenFailureText(const std::string& devicePath, int errorNumber, const std::optional<LockHolder>& holder) {
    // Checked in order: permission first, then busy with a lock problem, busy with a known
    // process, busy alone, and strerror's text for anything else.
    if (errorNumber == EACCES || errorNumber == EPERM)
        return devicePath +
               ": permission denied. Add your user to the group that owns the device "
               "(usually: sudo usermod -aG dialout $USER), then log in again.";
    // A problem with the lock file outranks the holder's process id.
    if (errorNumber == EBUSY && holder && !holder->problem.empty())
        return devicePath + ": " + holder->problem + "; remove it if no program uses the device.";
    // A pid of 0 or less is not reported; the program name is added in parentheses only when
    // known.
    if (errorNumber == EBUSY && holder && holder->pid > 0)
        return devicePath + ": in use by process " + std::to_string(holder->pid) +
               (holder->program.empty() ? "" : " (" + holder->program + ")") + ".";
    if (errorNumber == EBUSY) return devicePath + ": in use by another program.";
    return devicePath + ": " + std::strerror(errorNumber);
}

}  // namespace tovrin
