// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <string>

namespace tovrin::test {

// A process of the test's own that waits until it is destroyed, with a file open if
// one is given: a live owner for a lock file.
class IdleChild {
public:
    explicit IdleChild(const std::string& openPath = {});
    ~IdleChild();  // ends and reaps it
    IdleChild(const IdleChild&) = delete;
    IdleChild& operator=(const IdleChild&) = delete;

    pid_t Pid() const { return m_pid; }

private:
    void End();

    pid_t m_pid = -1;
    int m_release = -1;  // closing it lets the child end
};

}  // namespace tovrin::test
