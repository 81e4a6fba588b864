// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"
#include "support/thread_states.h"

namespace tovrin::test {
namespace {

// Creates or truncates the file with mode 0644 and throws on failure. The terminal branch of
// OpenStream instead returns -1, which the constructor checks.
int OpenForOutput(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    return fd;
}

// The file, or the terminal when one is named.
int OpenStream(const std::string& file, const std::string& terminal) {
    // O_NOCTTY keeps the named terminal from becoming the controlling terminal of the test
    // process.
    return terminal.empty() ? OpenForOutput(file) : open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

CliRun::CliRun(const std::vector<std::string>& words, const std::string& directory, const CliStreams& streams)
    : m_outPath(directory + "/cli.out"), m_errPath(directory + "/cli.err") {
    std::vector<std::string> argvText{TOVRIN_CLI_PATH};
    argvText.insert(argvText.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // argv points into argvText's strings, which stay alive in this scope until execv has run.
    for (std::string& word : argvText) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int out = OpenStream(m_outPath, streams.outputTerminal);
    const int err = OpenStream(m_errPath, streams.errorTerminal);
    const int in = open(streams.input.c_str(), O_RDONLY | O_CLOEXEC);
    if (out < 0 || err < 0 || in < 0) throw std::runtime_error("cannot open the streams of tovrin-cli");

    // In the child the working directory becomes `directory` and descriptors 0, 1 and 2 are
    // replaced. Status 126 means that set-up failed and 127 means execv returned, and O_CLOEXEC
    // closes the original descriptors at exec.
    m_pid = fork();
    if (m_pid == 0) {
        if (chdir(directory.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its copies, and the child's output is later read back from the files by
    // Out and Err.
    close(out);
    close(err);
    close(in);
    if (m_pid < 0) throw std::runtime_error("fork failed");
}

CliRun::~CliRun() {
    // A child that Wait never reaped is killed with SIGKILL and reaped, so no process outlives the
    // test.
    if (m_ended || m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

bool CliRun::WaitListening(std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::string states = ThreadStates(m_pid);
        // Listening means the string from ThreadStates has at least two entries and every entry is
        // 'S'.
        if (states.size() >= 2 && states.find_first_not_of('S') == std::string::npos) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
}

void CliRun::Signal(int signal) const { kill(m_pid, signal); }

bool CliRun::Catches(int signal) const {
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

int CliRun::Wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // Polls with WNOHANG every 2 ms; on timeout the child is killed and reaped, and -1 is
    // returned.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_ended = true;
            return -1;
        }
        std::this_thread::sleep_for(2ms);
    }
    m_ended = true;
    // Gives the exit code, or 128 plus the signal number, as a shell does: a SIGKILL (9) death
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string CliRun::Out() const { return ReadFileBytes(m_outPath); }
std::string CliRun::Err() const { return ReadFileBytes(m_errPath); }

CliResult RunCli(const std::vector<std::string>& words, const std::string& directory, const CliStreams& streams) {
    // Runs to completion with Wait's default timeout, then reads both output files.
    CliRun run(words, directory, streams);
    const int status = run.Wait();
    return {status, run.Out(), run.Err()};
}

Bytes ReadAvailable(const sim::PseudoTerminal& pty) {
    Bytes bytes;
    uint8_t chunk[4096];
    pollfd fd{pty.MasterFd(), POLLIN, 0};
    // Keeps reading until 50 ms pass with nothing new, so a slow writer can split one answer
    // across calls.
    while (poll(&fd, 1, 50) == 1) {
        const ssize_t n = read(pty.MasterFd(), chunk, sizeof chunk);
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n', an unterminated last piece still becomes a line, and empty text
    // gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace tovrin::test
