// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_output.h"

#include <cstdio>

namespace tovrin::test {

// If popen fails, the result keeps status -1 and empty output. Otherwise standard output is read
// in chunks of up to 64 KiB until fread returns 0, and pclose supplies the wait status.
CommandOutput RunCommand(const std::string& command) {
    CommandOutput result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

}  // namespace tovrin::test
