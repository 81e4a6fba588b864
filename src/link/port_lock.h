// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// A process that has claimed a serial device.
struct LockHolder {
    pid_t pid = 0;        // 0: the device is locked but its owner left no lock file
    std::string program;  // empty when the system does not say
    std::string problem;  // a lock file that cannot be read, in words: it is left alone
};

// The two claims serial programs honour on a device: the lock file LCK..<device name>
// in the lock directory, holding the owner's PID, and flock() on the open device. Both
// are taken; a lock directory that cannot be written leaves only the second, and a
// lock file whose process is gone, or no longer has the device open, is taken over.
class PortLock {
public:
    PortLock() = default;
    ~PortLock() { Release(); }
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // Claims the device open as fd for this process: false when another holds it.
    bool Take(int fd, const std::string& devicePath);
    // Gives up both claims; the lock file goes only while it still names this process.
    void Release();
    const LockHolder& Holder() const { return m_holder; }  // after a refused Take

private:
    bool TakeLockFile(const std::string& lockFile, const std::string& realDevice);

    int m_fd = -1;           // a duplicate of the device's fd, holding the flock()
    std::string m_lockFile;  // written by this process; empty when none was
    LockHolder m_holder;
};

// $TOVRIN_LOCK_DIR when set, else /var/lock.
std::string LockDirectory();
// The live process, this one included, that the device's lock file (LCK.. and the
// base name of the device's real path) names, if any.
std::optional<LockHolder> LockFileHolder(const std::string& devicePath);

// The PID a lock file holds (written as ten characters, right-aligned, and a newline;
// read with any spacing); nothing when it holds no positive number.
std::optional<pid_t> ParseLockFile(std::string_view content);
std::string LockFileText(pid_t pid);

}  // namespace tovrin
