// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::test {

// tovrin-sim (the program TOVRIN_SIM names) run as its users run it, with its standard
// output read here. Killed if it still runs at the end.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return m_pid > 0 && m_out; }
    std::string ReadLine();
    std::string ReadAll();
    void Signal(int signal);
    // The exit status, once the process ends within `timeout`.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    bool m_exited = false;
};

}  // namespace tovrin::test
