// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin::test {

struct CommandOutput {
    int status = -1;  // as pclose returns it; 0 for success
    std::string output;
};

// Runs a shell command and gathers its standard output.
CommandOutput RunCommand(const std::string& command);

}  // namespace tovrin::test
