// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/idle_child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tovrin::test {

IdleChild::IdleChild(const std::string& openPath) {
    int ready[2], release[2];
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    m_pid = fork();
    if (m_pid == 0) {  // only async-signal-safe calls from here: the parent has threads
        // Nothing of the parent's stays open here but the two pipe ends: only what it opens.
        for (int fd = 3; fd < 4096; ++fd)
            if (fd != ready[1] && fd != release[0]) close(fd);
        if (!openPath.empty() && open(openPath.c_str(), O_RDWR | O_NOCTTY) < 0) _exit(1);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        while (read(release[0], &byte, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    char byte = 0;
    const bool started = m_pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!started) {
        End();
        throw std::runtime_error("the idle child did not start");
    }
}

IdleChild::~IdleChild() { End(); }

void IdleChild::End() {
    close(m_release);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

}  // namespace tovrin::test
