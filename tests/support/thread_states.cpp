// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/thread_states.h"

#include <dirent.h>

#include <fstream>
#include <iterator>

namespace tovrin::test {

std::string ThreadStates(pid_t pid) {
    std::string states;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    // When the task directory cannot be opened, for instance because the process is gone, the
    // result is empty.
    if (!dir) return states;
    while (const dirent* entry = readdir(dir)) {
        // Skips the "." and ".." entries.
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name in parentheses may itself hold ')' or spaces, so the last ')' is found;
        // the state letter comes one space after it.
        const size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size()) states += line[close + 2];
    }
    closedir(dir);
    return states;
}

}  // namespace tovrin::test
