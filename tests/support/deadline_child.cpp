// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/deadline_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace tovrin::test {

// In the child, `_exit` ends the process with the body's result and runs none of the parent's exit
// handlers. The parent polls every 5 ms without blocking. At the limit it kills the child and
// reaps it before giving nothing back. A failed fork or a child that ends by a signal also gives
// nothing. Only the low 8 bits of the result survive.
std::optional<int> ResultWithin(const std::function<int()>& body, std::chrono::milliseconds limit) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) _exit(body());
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace tovrin::test
