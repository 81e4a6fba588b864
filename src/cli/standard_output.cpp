// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli_error.h"

namespace tovrin::cli {

// A short write is not reported here; it sets the stream's error flag, which FlushOutput checks.
void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void FlushOutput() {
    // ferror also catches failures of earlier writes even when this flush itself succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw CommandFailure(std::string("standard output: ") + std::strerror(errno));
}

}  // namespace tovrin::cli
