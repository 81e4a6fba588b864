// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sim_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/pump.h"

extern char** environ;

namespace tovrin::test {

// With TOVRIN_SIM unset or no pipe, nothing is spawned and started() reports false.
SimProcess::SimProcess(std::vector<std::string> args) {
    const char* path = std::getenv("TOVRIN_SIM");
    if (!path) return;
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to the pipe's write end, and the child's copy of the read
    // end is closed, so only the parent reads.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The program path becomes argv[0]. `args` is taken by value so its strings can lend writable
    // pointers to argv.
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A failed spawn sets m_pid to -1, so started() is false even though m_out still opens.
    if (posix_spawn(&m_pid, path, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that reads see end of file once the child's output
    // closes.
    close(out[1]);
    m_out = fdopen(out[0], "r");
}

// Only a process that WaitExit has not already reaped is killed and waited for.
SimProcess::~SimProcess() {
    if (m_pid > 0 && !m_exited) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out) fclose(m_out);
}

// A line longer than 511 bytes comes back in pieces. At end of file the result is empty, just like
// a blank line.
std::string SimProcess::ReadLine() {
    char line[512] = {};
    if (!fgets(line, sizeof line, m_out)) return {};
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string SimProcess::ReadAll() {
    std::string text;
    for (int c; (c = fgetc(m_out)) != EOF;) text += static_cast<char>(c);
    return text;
}

void SimProcess::Signal(int signal) { kill(m_pid, signal); }

// Checks waitpid without blocking every 5 ms. A death by signal is given as 128 plus the signal
// number, so SIGTERM (15) gives 143.
std::optional<int> SimProcess::WaitExit(std::chrono::milliseconds timeout) {
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeout);
    if (!ended) return std::nullopt;
    m_exited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tovrin::test
