// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tovrin::bench {

// tovrin-cli: the path given first on the command line, else the one beside the
// benchmarks (build/bench/NAME -> build/tovrin-cli).
inline std::string CliPath(int argc, char** argv) {
    if (argc > 1) return argv[1];
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tovrin-cli").string();
}

// Starts the program (words[0]) with its standard output going to the file: its pid,
// or -1.
inline pid_t StartProgram(std::vector<std::string> words, const std::string& outputPath) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (dup2(out, 1) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out);
    return pid;
}

}  // namespace tovrin::bench
