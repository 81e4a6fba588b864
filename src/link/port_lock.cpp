// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "files/new_file_beside.h"
#include "files/regular_file.h"

namespace tovrin {
namespace fs = std::filesystem;
namespace {

// More than any process number needs.
constexpr size_t kLockFileBytesMax = 64;

bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

std::string RealPath(const std::string& devicePath) {
    std::error_code error;
    const fs::path real = fs::canonical(devicePath, error);
    return error ? devicePath : real.string();
}

// False only when the process's open files can be read and the device is not among
// them: a PID reused by an unrelated process holds nothing.
bool MayHaveOpen(pid_t pid, const std::string& realDevice) {
    std::error_code error;
    fs::directory_iterator fds("/proc/" + std::to_string(pid) + "/fd", error);
    if (error) return true;
    for (const fs::directory_entry& fd : fds) {
        std::error_code linkError;
        if (fs::read_symlink(fd.path(), linkError) == realDevice) return true;
    }
    return false;
}

std::string ProgramOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// A lock file that is no plain file (a FIFO, a link) is not read, nor taken over: it
// keeps the device locked until someone looks at it.
std::optional<LockHolder> HolderIn(const std::string& lockFile, const std::string& realDevice) {
    const RegularFileRead read = ReadRegularFile(lockFile, kLockFileBytesMax);
    if (!read.problem.empty()) return LockHolder{0, {}, "the lock file " + lockFile + " " + read.problem};
    const std::optional<pid_t> pid = ParseLockFile(read.bytes);
    if (!pid || !Alive(*pid) || !MayHaveOpen(*pid, realDevice)) return std::nullopt;
    return LockHolder{*pid, ProgramOf(*pid), {}};
}

std::string LockFileFor(const std::string& realDevice) {
    return (fs::path(LockDirectory()) / ("LCK.." + fs::path(realDevice).filename().string())).string();
}

}  // namespace

std::string LockDirectory() {
    const char* dir = std::getenv("TOVRIN_LOCK_DIR");
    return dir && *dir ? dir : "/var/lock";
}

std::optional<LockHolder> LockFileHolder(const std::string& devicePath) {
    const std::string realDevice = RealPath(devicePath);
    return HolderIn(LockFileFor(realDevice), realDevice);
}

std::optional<pid_t> ParseLockFile(std::string_view content) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\n'; };
    while (!content.empty() && isSpace(content.front())) content.remove_prefix(1);
    while (!content.empty() && isSpace(content.back())) content.remove_suffix(1);
    if (content.empty()) return std::nullopt;
    long long pid = 0;
    for (const char c : content) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
        if (pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
    }
    if (pid == 0) return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::string LockFileText(pid_t pid) {
    char text[32];
    std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(pid));
    return text;
}

bool PortLock::Take(int fd, const std::string& devicePath) {
    Release();
    m_holder = {};
    const std::string realDevice = RealPath(devicePath);
    m_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        m_holder = HolderIn(LockFileFor(realDevice), realDevice).value_or(LockHolder{});
        Release();
        return false;
    }
    if (TakeLockFile(LockFileFor(realDevice), realDevice)) return true;
    Release();
    return false;
}

// The file is written whole under a new name of its own, then linked into place, so
// no reader ever sees half a lock file.
bool PortLock::TakeLockFile(const std::string& lockFile, const std::string& realDevice) {
    const std::optional<std::string> temporary = WriteNewFileBeside(lockFile, LockFileText(getpid()), 0644);
    if (!temporary) return true;  // no lock directory to write in: the flock() alone guards the device
    bool placed = link(temporary->c_str(), lockFile.c_str()) == 0;
    if (!placed && errno == EEXIST) {
        if (const std::optional<LockHolder> holder = HolderIn(lockFile, realDevice);
            holder && holder->pid != getpid()) {
            m_holder = *holder;
            unlink(temporary->c_str());
            return false;
        }
        placed = rename(temporary->c_str(), lockFile.c_str()) == 0;  // the owner is gone
    }
    unlink(temporary->c_str());
    if (placed) m_lockFile = lockFile;
    return true;
}

void PortLock::Release() {
    if (!m_lockFile.empty() && ParseLockFile(ReadRegularFile(m_lockFile, kLockFileBytesMax).bytes) == getpid())
        unlink(m_lockFile.c_str());
    m_lockFile.clear();
    if (m_fd >= 0) {
        flock(m_fd, LOCK_UN);
        close(m_fd);
        m_fd = -1;
    }
}

}  // namespace tovrin
